#pragma once
// Cryptographic primitives for the protected store. Byte strings are held in std::string.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A block cipher with its key and IV set once; each call is a whole message from the same IV.
class BlockCipher {
  public:
    virtual ~BlockCipher() = default;
    // PKCS#7-padded ciphertext of `plain`.
    virtual std::string Encrypt(std::string_view plain) = 0;
    // None when the length is not a whole number of blocks or the padding is wrong.
    virtual std::optional<std::string> Decrypt(std::string_view cipher) = 0;
};

class Crypto {
  public:
    virtual ~Crypto() = default;
    // The 16-byte MD5 digest of `bytes`.
    virtual std::string Md5(std::string_view bytes) = 0;
    // PBKDF2 (RFC 2898) with HMAC-SHA1: `length` derived bytes.
    virtual std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                                       std::size_t length) = 0;
    // AES-256 in CBC mode with PKCS#7 padding; `key` has 32 bytes, `iv` 16.
    virtual std::unique_ptr<BlockCipher> Aes256Cbc(std::string_view key, std::string_view iv) = 0;
    // Standard Base64 with padding, no line breaks.
    virtual std::string Base64Encode(std::string_view bytes) = 0;
    // None unless `text` is standard Base64 with correct padding and no other characters.
    virtual std::optional<std::string> Base64Decode(std::string_view text) = 0;
};

// The installed primitives, or none: without them protected values read as their defaults and protected
// writes are dropped with an error line.
Crypto* Cryptography();

}  // namespace platform
