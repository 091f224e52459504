/*
 * Keeps typed values in memory and decides which store the game's reads and writes reach.
 * PrefsStore looks for an ActiveStore override first, then the registry's store, then a static
 * MemoryStore. Atomically goes through the same choice.
 */
#include "platform/store.h"

#include "platform/registry.h"

namespace platform {
namespace {
// The stored type must match T exactly, with no conversion: after SetInt("x", 5), GetFloat("x", 1)
// returns 1.
template <class T>
T Typed(const auto& values, std::string_view key, T fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* value = std::get_if<T>(&it->second)) return *value;
    return fallback;
}
}  // namespace

int MemoryStore::GetInt(std::string_view key, int fallback) {
    return Typed<int>(values_, key, fallback);
}
float MemoryStore::GetFloat(std::string_view key, float fallback) {
    return Typed<float>(values_, key, fallback);
}
std::string MemoryStore::GetString(std::string_view key, std::string_view fallback) {
    return Typed<std::string>(values_, key, std::string(fallback));
}
void MemoryStore::SetInt(std::string_view key, int value) {
    // Replaces the old value along with its type, so a key never holds two types at once.
    values_.insert_or_assign(std::string(key), value);
}
void MemoryStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
}
void MemoryStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}
bool MemoryStore::HasKey(std::string_view key) {
    return values_.find(key) != values_.end();
}
void MemoryStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

namespace {
// Shared by the whole process and not owned; the store behind it must outlive its ActiveStore.
Store* active = nullptr;
}  // namespace

ActiveStore::ActiveStore(Store& store) : previous_(active) {
    active = &store;
}
ActiveStore::~ActiveStore() {
    // Nested overrides must end in reverse order of creation, or a stale pointer is put back.
    active = previous_;
}

Store& PrefsStore() {
    static MemoryStore fallback;
    // Checked before the registry, so the override holds even once the registry's own pointer is
    // cleared.
    if (active != nullptr) return *active;
    auto& store = Services().store;
    return store ? *store : fallback;
}

void Atomically(std::function<void()> change) {
    PrefsStore().Transact(std::move(change));
}

}  // namespace platform
