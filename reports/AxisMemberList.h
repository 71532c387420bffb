#pragma once
#include "core/Recordset.h"
#include "reports/CrossValue.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One member of an axis: the value of the axis's key column and the title of the first record that
// brought it.
struct AxisMember {
    CrossValue Key;
    CrossValue Title;
};

// The members of one axis in order of first appearance. Lookup goes through a hash of the key's kind
// and value, so a build costs the same whether an axis has ten members or a hundred thousand; cells
// of a result are looked up by their bytes, without making a value first.
//
// A member that a record of a result brought is kept as that record's number: its key and title are
// made from the record when they are asked for. A table of a member per record then costs four bytes
// and a slot of the index a member, not two values and their texts.
class AxisMemberList {
public:
    static constexpr const char* SubtotalKey = "xj";
    static constexpr const char* SubtotalTitle = "小计";

    void clear();
    // Room for `members` members, so that a build that may bring a member per record neither moves
    // its members nor grows its index while it collects them; squeeze() gives back what they did not
    // take.
    void reserve(int members);
    void squeeze();
    int size() const { return static_cast<int>(m_members.size()); }
    bool empty() const { return m_members.empty(); }
    AxisMember operator[](int index) const { return AxisMember{key(index), title(index)}; }
    CrossValue key(int index) const;
    CrossValue title(int index) const;
    // The record whose key and title a member has, in records(); -1 for a member appended with its
    // values.
    int recordOf(int index) const { return std::max(m_members[static_cast<size_t>(index)], -1); }
    // The result whose records brought members (none when no record did).
    const std::shared_ptr<const Recordset>& records() const { return m_rows; }

    // The index of the first member whose key equals `key` (the same kind of value and the same
    // value; whole and other numbers compare by value, texts exactly), or -1.
    int indexOf(const CrossValue& key) const;
    // The same for a cell of a result, a Null read as the empty text.
    int indexOfCell(const Recordset::CellView& cell) const;
    // Appends a member; lookups keep finding the first member of a key.
    void append(const CrossValue& key, const CrossValue& title);
    // Appends the member of a record of `rows` whose key, the cell of `keyColumn`, the last lookup
    // did not find (its place in the index is not searched again); its title is the cell of
    // `titleColumn`, and a Null key or title reads as the empty text. Answers the member's index.
    int appendRecordNotFound(const std::shared_ptr<const Recordset>& rows, int record, int keyColumn,
                             int titleColumn);
    // The member of every record of `rows` in turn, found or appended as appendRecordNotFound does:
    // memberOf[r] becomes the index of record r's member. Costs about the same a record however large
    // the index grows.
    void collectAll(const std::shared_ptr<const Recordset>& rows, int keyColumn, int titleColumn,
                    std::vector<qint32>& memberOf);
    void appendSubtotal() { append(CrossValue(SubtotalKey), CrossValue(QString::fromUtf8(SubtotalTitle))); }

    // A cell of a result as a key or title: Null reads as the empty text.
    static CrossValue valueAt(const Recordset& rows, int record, int column);

private:
    // The index: open addressing over a table of at most half-used slots, each the hash of a key and
    // the member whose key it is. A build of a member per record then costs one table lookup a record
    // and no allocation a member.
    struct Slot {
        quint32 hash = 0;
        qint32 member = -1;
    };
    static void encodeNumber(qint64 whole, std::string& out);
    static void encodeNumber(double number, std::string& out);
    static void encode(const CrossValue& key, std::string& out);
    static void encodeCell(const Recordset::CellView& cell, std::string& out);
    // The member of the key, or -1; remembers where a new key of that hash goes.
    int find(std::string_view encoded) const;
    int find(std::string_view encoded, quint32 hash) const;
    // Whether the member's key, encoded, is `encoded`.
    bool keyIs(int member, std::string_view encoded) const;
    // Indexes the member with the key of the last lookup, which did not find it.
    void indexLastLookup(int member);
    void resizeIndex(size_t count);

    // A member brought by a record: the record's number; any other: -1 - its place in m_given.
    std::vector<qint32> m_members;
    std::vector<AxisMember> m_given;
    // The result whose records brought members, and the columns of their keys and titles.
    std::shared_ptr<const Recordset> m_rows;
    int m_keyColumn = -1;
    int m_titleColumn = -1;
    std::vector<Slot> m_slots; // a power of two in size
    int m_used = 0;
    mutable std::string m_scratch;
    mutable std::string m_compared;
    mutable size_t m_lastSlot = 0;
    mutable quint32 m_lastHash = 0;
};
