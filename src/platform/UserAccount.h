#pragma once

#include <QString>

// The user the process runs as.
namespace UserAccount {

// The full name from the account's entry (the comment field up to its first
// comma); empty when the account has none.
QString fullName();

// The full name within an account comment field ("Ada Lovelace,,,").
QString fullNameOf(const QString &gecos);

} // namespace UserAccount
