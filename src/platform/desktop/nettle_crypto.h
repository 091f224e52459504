#pragma once
#include "platform/crypto.h"

namespace platform::desktop {

// The primitives from Nettle: small, and nothing is set up before the first call (a general-purpose
// library's provider set-up would touch megabytes of its code for these few calls). Base64 is our own.
class NettleCrypto final : public Crypto {
  public:
    std::string Md5(std::string_view bytes) override;
    std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                               std::size_t length) override;
    std::unique_ptr<BlockCipher> Aes256Cbc(std::string_view key, std::string_view iv) override;
    std::string Base64Encode(std::string_view bytes) override;
    std::optional<std::string> Base64Decode(std::string_view text) override;
};

}  // namespace platform::desktop
