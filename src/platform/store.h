#pragma once
// The persistent key-value store of the player's profile: string keys, each holding one typed value (a
// signed 32-bit int, a 32-bit float or a string). A read with a default never writes; a value stored
// under another type than the one asked for reads as absent. Every write is committed before the call
// returns while the disk takes it, so a crash right after it loses nothing; Save also makes it durable
// against power loss. When the disk refuses a write (full, read-only, locked by another program) the
// write waits in memory, reads see it, it is retried, and Health says so. Failures of the outside world
// are logged and the game goes on.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// What the player must be told about the profile.
struct StoreHealth {
    enum class State {
        Saving,       // every change is on the disk (or about to be: another copy held the file a moment)
        NotSaving,    // the disk refuses changes; they wait in memory and are retried
        Unavailable,  // the profile could not be opened; this run's changes live in memory only
    };
    State state = State::Saving;
    // Why not saving or not available, in plain words with the file and the system's reason.
    std::string reason;
    // Changes that wait for the disk.
    std::size_t waiting = 0;
    // Something the player should hear about once (a damaged file was kept aside); empty when none.
    std::string notice;
};

class Store {
  public:
    virtual ~Store() = default;

    virtual int GetInt(std::string_view key, int fallback) = 0;
    virtual float GetFloat(std::string_view key, float fallback) = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Whether the key holds a value of any type.
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes everything through to the disk now.
    virtual void Save() = 0;

    // Runs `change` as one transaction: its reads and writes through PrefsStore() cannot interleave with
    // another copy of the game on the same profile, so read-modify-writes add up. See Atomically.
    virtual void Transact(std::function<void()>&& change) { change(); }
    virtual StoreHealth Health() { return {}; }
    // Writes a consistent copy of every value beside the profile, named after `tag` and the UTC time,
    // and returns its path; empty when no copy could be made (or the store keeps no files).
    virtual std::string KeepCopy(std::string_view /*tag*/) { return {}; }
    // Retries what waits for the disk when it is time; called once a frame, cheap otherwise.
    virtual void Poll() {}
};

// A store that lives in memory only: the fallback when none is installed, and a fake for tests.
class MemoryStore final : public Store {
  public:
    int GetInt(std::string_view key, int fallback) override;
    float GetFloat(std::string_view key, float fallback) override;
    std::string GetString(std::string_view key, std::string_view fallback) override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override { values_.clear(); }
    void Save() override {}

  private:
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
};

// The installed store; with none installed, a process-wide MemoryStore (nothing survives the run).
Store& PrefsStore();

// While alive, PrefsStore() is `store`: a store running a change that waited makes sure the change
// reaches it, even while it is being uninstalled and closes.
class ActiveStore {
  public:
    explicit ActiveStore(Store& store);
    ~ActiveStore();
    ActiveStore(const ActiveStore&) = delete;
    ActiveStore& operator=(const ActiveStore&) = delete;

  private:
    Store* previous_;
};

// Runs `change` as one transaction of the installed store (nested calls join the outer one). It runs at
// least once before Atomically returns. When the disk cannot take it now it runs against this copy's own
// view and runs again when it is written, against the values stored then: so it must only read and write
// the store, capture by value, and keep in its own state any decision that must hold when it runs again.
void Atomically(std::function<void()> change);

}  // namespace platform
