/*
 * Declares a Crypto backed by libcrypto that offers MD5, PBKDF2 with HMAC-SHA1, AES-256-CBC and
 * Base64, and that cannot be copied because it owns its digest context.
 */
#pragma once
#include "platform/crypto.h"

namespace platform::desktop {

// The primitives from OpenSSL's libcrypto. The MD5 digest context is made once and reused.
class OpenSslCrypto final : public Crypto {
  public:
    OpenSslCrypto();
    ~OpenSslCrypto() override;
    OpenSslCrypto(const OpenSslCrypto&) = delete;
    OpenSslCrypto& operator=(const OpenSslCrypto&) = delete;

    std::string Md5(std::string_view bytes) override;
    std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                               std::size_t length) override;
    std::unique_ptr<BlockCipher> Aes256Cbc(std::string_view key, std::string_view iv) override;
    std::string Base64Encode(std::string_view bytes) override;
    std::optional<std::string> Base64Decode(std::string_view text) override;

  private:
    struct Digest;
    // Digest is only declared in this header, so the destructor has to be defined where Digest is
    // complete.
    std::unique_ptr<Digest> md5_;
};

}  // namespace platform::desktop
