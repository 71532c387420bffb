/*
 * Keeps the members of a cross-table axis in first-seen order, with an open-addressing hash index
 * from each key's byte encoding to its member. encode and encodeCell give a CrossValue and a raw
 * result cell with equal keys the same bytes, and so the same hash. find probes the index and
 * leaves the hash and the empty slot it stopped at in m_lastHash and m_lastSlot; indexLastLookup
 * fills that slot, so each insert must directly follow a failed find of the same key. Members from
 * records are stored as record numbers and read back on demand, others as negative places in
 * m_given.
 */
#include "reports/AxisMemberList.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

// A key as text: a letter for its kind, then its bytes (UTF-8 for texts, the eight bytes of a whole
// number, or of any other number). Whole doubles take the form of whole numbers, so 1 and 1.0 meet.

void AxisMemberList::encodeNumber(qint64 whole, std::string& out) {
    out.assign(1, 'i');
    // The number's raw bytes in the machine's order; equal whole numbers always give equal bytes,
    // which is all lookup needs.
    out.append(reinterpret_cast<const char*>(&whole), sizeof whole);
}

void AxisMemberList::encodeNumber(double number, std::string& out) {
    // A whole double inside qint64's range is encoded as that whole number, so 3.0 and the integer
    // 3 are one key, while 2.5 or 1e19 keep the 'd' form. The bound keeps the cast below 2^63.
    if (std::trunc(number) == number && std::fabs(number) < 9.2e18) {
        encodeNumber(static_cast<qint64>(number), out);
        return;
    }
    out.assign(1, 'd');
    out.append(reinterpret_cast<const char*>(&number), sizeof number);
}

void AxisMemberList::encode(const CrossValue& key, std::string& out) {
    switch (key.kind()) {
    case CrossValue::Kind::Integer:
        encodeNumber(key.integer(), out);
        break;
    case CrossValue::Kind::Double:
        encodeNumber(key.number(), out);
        break;
    case CrossValue::Kind::Text: {
        const QByteArray bytes = key.textValue().toUtf8();
        out.assign(1, 't');
        out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
        break;
    }
    // Empty and Null keep separate letters, so neither matches the other or an empty text.
    case CrossValue::Kind::Empty:
        out.assign(1, 'e');
        break;
    case CrossValue::Kind::Null:
        out.assign(1, 'n');
        break;
    }
}

void AxisMemberList::encodeCell(const Recordset::CellView& cell, std::string& out) {
    using Kind = Recordset::CellView::Kind;
    switch (cell.kind) {
    case Kind::Integer:
        encodeNumber(cell.integer, out);
        break;
    case Kind::Double:
        encodeNumber(cell.real, out);
        break;
    case Kind::Text:
    // Text and Blob cells share the 't' form with their raw bytes, so a blob and a text of the
    // same bytes are one key.
    case Kind::Blob:
        out.assign(1, 't');
        out.append(cell.bytes.data(), static_cast<size_t>(cell.bytes.size()));
        break;
    case Kind::Null:
        // A Null cell encodes as an empty text, matching valueAt, so a Null key and a CrossValue
        // empty text find the same member.
        out.assign(1, 't');
        break;
    }
}

namespace {
quint32 hashOf(std::string_view encoded) {
    // Only 32 bits of the hash are kept in a Slot; the low bits, masked by the table size, choose
    // the first slot probed.
    return static_cast<quint32>(std::hash<std::string_view>{}(encoded));
}

// Asks the processor for the memory at `address`, which is read soon.
inline void fetchAhead(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// Slots for `members` members, at most half of them used: a power of two.
size_t slotsFor(size_t members) {
    // For example, 20 members give max(16, 40) = 40, rounded up to 64 slots; 5 members give 16.
    return std::bit_ceil(std::max<size_t>(16, members * 2));
}
} // namespace

void AxisMemberList::clear() {
    // A build of a member per record leaves large tables: they go, not only their contents.
    std::vector<qint32>().swap(m_members);
    std::vector<AxisMember>().swap(m_given);
    // With no result held, the next record appended sets the result and its columns afresh.
    m_rows.reset();
    m_keyColumn = m_titleColumn = -1;
    std::vector<Slot>().swap(m_slots);
    m_used = 0;
}

void AxisMemberList::reserve(int members) {
    // A negative count is taken as zero.
    const size_t wanted = static_cast<size_t>(std::max(members, 0));
    m_members.reserve(wanted);
    // The index only grows here; a table already larger is kept.
    if (slotsFor(wanted) > m_slots.size())
        resizeIndex(slotsFor(wanted));
}

void AxisMemberList::squeeze() {
    m_members.shrink_to_fit();
    // The table is sized for m_used, not size(), since members that repeat an earlier key are
    // never indexed. For example, 1000 indexed members give 2048 slots.
    if (slotsFor(static_cast<size_t>(m_used)) < m_slots.size())
        resizeIndex(slotsFor(static_cast<size_t>(m_used)));
}

CrossValue AxisMemberList::valueAt(const Recordset& rows, int record, int column) {
    const Recordset::CellView cell = rows.View(record, column);
    if (cell.kind == Recordset::CellView::Kind::Null)
        return CrossValue(QString());
    return CrossValue::fromCell(cell);
}

CrossValue AxisMemberList::key(int index) const {
    const qint32 member = m_members[static_cast<size_t>(index)];
    // A non-negative entry is a record number, read from m_rows in the key column. A negative
    // entry -1 - i points at m_given[i], so -1 is m_given[0] and -3 is m_given[2].
    return member >= 0 ? valueAt(*m_rows, member, m_keyColumn)
                       : m_given[static_cast<size_t>(-1 - member)].Key;
}

CrossValue AxisMemberList::title(int index) const {
    const qint32 member = m_members[static_cast<size_t>(index)];
    if (member < 0)
        return m_given[static_cast<size_t>(-1 - member)].Title;
    return valueAt(*m_rows, member, m_titleColumn);
}

bool AxisMemberList::keyIs(int index, std::string_view encoded) const {
    const qint32 member = m_members[static_cast<size_t>(index)];
    // A record's key is compared through its cell's encoding, so a Null key cell matches the empty
    // text. m_compared, not m_scratch, takes it, since `encoded` is usually a view of m_scratch
    // and would change under it.
    if (member >= 0)
        encodeCell(m_rows->View(member, m_keyColumn), m_compared);
    else
        encode(m_given[static_cast<size_t>(-1 - member)].Key, m_compared);
    return m_compared == encoded;
}

int AxisMemberList::find(std::string_view encoded) const {
    return find(encoded, hashOf(encoded));
}

int AxisMemberList::find(std::string_view encoded, quint32 hash) const {
    // The hash is kept even when the table is empty, so a following indexLastLookup still has it.
    m_lastHash = hash;
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    // Linear probing from the hash's slot. It ends because the table is never more than half used,
    // so an empty slot always lies ahead.
    for (size_t i = m_lastHash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        // An empty slot ends the chain; it is where a new key of this hash goes.
        if (slot.member < 0) {
            m_lastSlot = i;
            return -1;
        }
        // Hashes are compared first, so most slots are passed without encoding their member's key.
        if (slot.hash == m_lastHash && keyIs(slot.member, encoded))
            return slot.member;
    }
}

void AxisMemberList::resizeIndex(size_t count) {
    std::vector<Slot> table(count);
    const size_t mask = table.size() - 1;
    for (const Slot& slot : m_slots) {
        if (slot.member < 0)
            continue;
        // Slots move by their stored hash alone, so no key is encoded again while the table grows.
        size_t i = slot.hash & mask;
        while (table[i].member >= 0)
            i = (i + 1) & mask;
        table[i] = slot;
    }
    m_slots = std::move(table);
}

void AxisMemberList::indexLastLookup(int member) {
    // Grows when one more member would fill more than half. For example, with 16 slots and 8 used,
    // (8 + 1) * 2 = 18 > 16, so it goes to 32.
    if (static_cast<size_t>(m_used + 1) * 2 > m_slots.size()) {
        resizeIndex(std::max<size_t>(16, m_slots.size() * 2));
        const size_t mask = m_slots.size() - 1;
        // The slot the last find stopped at belongs to the old table; a fresh probe from the hash
        // finds an empty slot in the new one. The key was not found, so no equal key is passed
        // over.
        m_lastSlot = m_lastHash & mask;
        while (m_slots[m_lastSlot].member >= 0)
            m_lastSlot = (m_lastSlot + 1) & mask;
    }
    m_slots[m_lastSlot] = Slot{m_lastHash, member};
    ++m_used;
}

int AxisMemberList::indexOf(const CrossValue& key) const {
    encode(key, m_scratch);
    return find(m_scratch);
}

int AxisMemberList::indexOfCell(const Recordset::CellView& cell) const {
    encodeCell(cell, m_scratch);
    return find(m_scratch);
}

void AxisMemberList::append(const CrossValue& key, const CrossValue& title) {
    encode(key, m_scratch);
    // This find also leaves m_lastSlot where indexLastLookup needs it.
    const bool known = find(m_scratch) >= 0;
    const int index = size();
    // The member's index is taken before the push; the negative entry points at the value about to
    // be pushed.
    m_members.push_back(-1 - static_cast<qint32>(m_given.size()));
    m_given.push_back(AxisMember{key, title});
    // A later member of a key is never found: it is not indexed.
    if (!known)
        indexLastLookup(index);
}

void AxisMemberList::collectAll(const std::shared_ptr<const Recordset>& rows, int keyColumn, int titleColumn,
                                std::vector<qint32>& memberOf) {
    // The slot of a record's key is asked of the processor this many records before it is looked at:
    // an index larger than its caches then waits for no slot.
    constexpr int Ahead = 16;
    const int records = rows->RecordCount();
    memberOf.resize(static_cast<size_t>(records));
    // A ring of the next Ahead hashes: hashes[r % Ahead] holds record r's hash until it is
    // overwritten by record r + Ahead's.
    quint32 hashes[Ahead];
    const auto hashAt = [&](int record) {
        encodeCell(rows->View(record, keyColumn), m_scratch);
        return hashOf(m_scratch);
    };
    for (int r = 0; r < std::min(records, Ahead); ++r)
        hashes[r] = hashAt(r);
    for (int r = 0; r < records; ++r) {
        const quint32 hash = hashes[r % Ahead];
        if (r + Ahead < records) {
            const quint32 ahead = hashAt(r + Ahead);
            hashes[r % Ahead] = ahead;
            // The table may grow before that record is reached; the prefetched slot is then only a
            // wasted hint.
            if (!m_slots.empty())
                fetchAhead(&m_slots[ahead & (m_slots.size() - 1)]);
        }
        // The key is encoded again because hashAt has just overwritten m_scratch with a later
        // record's key.
        encodeCell(rows->View(r, keyColumn), m_scratch);
        const int found = find(m_scratch, hash);
        memberOf[static_cast<size_t>(r)] =
            found >= 0 ? found : appendRecordNotFound(rows, r, keyColumn, titleColumn);
    }
}

int AxisMemberList::appendRecordNotFound(const std::shared_ptr<const Recordset>& rows, int record,
                                         int keyColumn, int titleColumn) {
    // The first record appended decides which result and columns later records are stored against.
    if (!m_rows) {
        m_rows = rows;
        m_keyColumn = keyColumn;
        m_titleColumn = titleColumn;
    }
    const int index = size();
    // Only the same result object with the same columns is stored as a bare record number.
    if (m_rows == rows && m_keyColumn == keyColumn && m_titleColumn == titleColumn) {
        m_members.push_back(record);
    } else {
        // Records of another result or other columns: their values are kept as they are.
        m_members.push_back(-1 - static_cast<qint32>(m_given.size()));
        m_given.push_back(AxisMember{valueAt(*rows, record, keyColumn), valueAt(*rows, record, titleColumn)});
    }
    // Relies on the find just made for this record's key having failed.
    indexLastLookup(index);
    return index;
}
