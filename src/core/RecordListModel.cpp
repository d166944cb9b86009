/*
 * Serves a list of gadget records to QML by turning a role number back into a property index.
 * setRecords swaps the whole list inside a model reset, while data and roleNames must keep to the
 * same numbering, which starts at recordRole.
 */
#include "core/RecordListModel.h"

#include <QMetaProperty>

namespace {

constexpr int recordRole = Qt::UserRole;

} // namespace

RecordListModel::RecordListModel(const QMetaObject &record, QObject *parent)
    : QAbstractListModel(parent), m_record(record)
{
}

void RecordListModel::setRecords(QVariantList records)
{
    // Taken before the move below, since the old row count is gone afterwards.
    const bool countChanges = records.size() != m_records.size();
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_records.size())
        return {};
    const QVariant &record = m_records.at(index.row());
    if (role == recordRole || role == Qt::DisplayRole)
        return record;
    // Reverses the numbering of roleNames: recordRole + 1 is property 0, recordRole + 3 is
    // property 2. Built-in roles below recordRole come out negative and yield an empty value.
    const int property = role - recordRole - 1;
    if (property < 0 || property >= m_record.propertyCount())
        return {};
    return m_record.property(property).readOnGadget(record.constData());
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    QHash<int, QByteArray> roles{{recordRole, QByteArrayLiteral("record")}};
    for (int i = 0; i < m_record.propertyCount(); ++i)
        roles.insert(recordRole + 1 + i, QByteArray(m_record.property(i).name()));
    return roles;
}
