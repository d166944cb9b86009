#pragma once

#include <QAbstractListModel>
#include <QMetaObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A list of records (gadgets of one type) for a QML list view: one role per
// property of the record, named after it, and "record" for the whole value.
class RecordListModel final : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit RecordListModel(const QMetaObject &record, QObject *parent = nullptr);

    // Replaces every row.
    void setRecords(QVariantList records);
    int count() const { return int(m_records.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    const QMetaObject &m_record;
    QVariantList m_records;
};
