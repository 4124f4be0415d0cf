/*
 * Gives out the addresses of its entries as identifiers and looks them up again. The two maps find
 * an existing entry by name or number, and known_ holds the addresses given out, so a query can
 * check a pointer before using it. Entries are not removed, and one lock guards all the
 * containers.
 */
#include "tools/pagehost/identifier_table.h"

namespace vexo::pagehost {

// The name "5" and the integer 5 live in separate maps and so get different identifiers.
NPIdentifier IdentifierTable::FromString(std::string_view name) {
    std::lock_guard<std::mutex> hold(lock_);
    auto found = byName_.find(name);
    if (found != byName_.end()) return found->second;
    Entry& entry = entries_.emplace_back();
    entry.isString = true;
    entry.text = std::string(name);
    byName_.emplace(entry.text, &entry);
    known_.insert(&entry);
    return &entry;
}

NPIdentifier IdentifierTable::FromInt(int32_t value) {
    std::lock_guard<std::mutex> hold(lock_);
    auto found = byNumber_.find(value);
    if (found != byNumber_.end()) return found->second;
    Entry& entry = entries_.emplace_back();
    entry.number = value;
    byNumber_.emplace(value, &entry);
    known_.insert(&entry);
    return &entry;
}

const IdentifierTable::Entry* IdentifierTable::Find(NPIdentifier id) const {
    // Membership is tested on the bare pointer before the cast, so an identifier from elsewhere is
    // never dereferenced. The lock is not recursive, which is why this leaves locking to the
    // callers.
    return known_.count(id) ? static_cast<const Entry*>(id) : nullptr;
}

bool IdentifierTable::Known(NPIdentifier id) const {
    std::lock_guard<std::mutex> hold(lock_);
    return Find(id) != nullptr;
}

bool IdentifierTable::IsString(NPIdentifier id) const {
    std::lock_guard<std::mutex> hold(lock_);
    const Entry* entry = Find(id);
    return entry && entry->isString;
}

bool IdentifierTable::Text(NPIdentifier id, std::string* text) const {
    std::lock_guard<std::mutex> hold(lock_);
    const Entry* entry = Find(id);
    if (!entry || !entry->isString) return false;
    *text = entry->text;
    return true;
}

bool IdentifierTable::Int(NPIdentifier id, int32_t* value) const {
    std::lock_guard<std::mutex> hold(lock_);
    const Entry* entry = Find(id);
    if (!entry || entry->isString) return false;
    *value = entry->number;
    return true;
}

size_t IdentifierTable::size() const {
    std::lock_guard<std::mutex> hold(lock_);
    return entries_.size();
}

}  // namespace vexo::pagehost
