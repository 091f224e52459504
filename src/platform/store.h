#pragma once
// The persistent key-value store of the player's profile: string keys, each holding one typed value (a
// signed 32-bit int, a 32-bit float or a string). A read with a default never writes; a value stored
// under another type than the one asked for reads as absent. Every write is committed before the call
// returns, so a crash right after it loses nothing; Save also makes it durable against power loss.
// Failures of the outside world are logged and the game goes on.
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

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

}  // namespace platform
