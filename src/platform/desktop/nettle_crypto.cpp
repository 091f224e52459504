/*
 * Computes MD5, PBKDF2, AES-256-CBC and Base64, using Nettle for all but the last. Nettle's calls
 * here return no status, so sizes and ranges that matter are checked beforehand. A cipher object
 * holds its key schedules and IV, and its messages do not depend on each other. Failures come back
 * as an empty string or nullopt.
 */
#include "platform/desktop/nettle_crypto.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/md5.h>
#include <nettle/pbkdf2.h>

#include <array>
#include <cstdint>

#include "platform/log.h"

namespace platform::desktop {
namespace {

const std::uint8_t* Bytes(std::string_view s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}
std::uint8_t* Bytes(std::string& s) {
    return reinterpret_cast<std::uint8_t*>(s.data());
}

constexpr std::size_t kBlock = AES_BLOCK_SIZE;

// Both key schedules are made once; every message starts again from the stored IV.
class AesCbc final : public BlockCipher {
  public:
    AesCbc(std::string_view key, std::string_view iv) {
        // Nettle reads fixed sizes from bare pointers, so a key other than 32 bytes or an IV other
        // than 16 must stop here. The object then exists but refuses both directions.
        ready_ = key.size() == AES256_KEY_SIZE && iv.size() == kBlock;
        if (!ready_) return;
        aes256_set_encrypt_key(&encrypt_, Bytes(key));
        aes256_set_decrypt_key(&decrypt_, Bytes(key));
        std::copy(iv.begin(), iv.end(), iv_.begin());
    }

    // PKCS#7: one to sixteen bytes, each holding their count.
    std::string Encrypt(std::string_view plain) override {
        if (!ready_) {
            LogError("cipher: encryption failed");
            return {};
        }
        // A full last block still gets padding, so that decryption finds a count to read: 5 bytes
        // get 11 more, 16 bytes get 16 more and become 32.
        const std::size_t pad = kBlock - plain.size() % kBlock;
        std::string out(plain);
        out.append(pad, static_cast<char>(pad));
        // cbc_encrypt overwrites the IV it is given with the last cipher block; the copy keeps iv_
        // the same for the next message.
        std::array<std::uint8_t, kBlock> iv = iv_;
        // Source and destination are the same buffer, which CBC encryption in Nettle allows.
        cbc_encrypt(&encrypt_, reinterpret_cast<nettle_cipher_func*>(&aes256_encrypt), kBlock, iv.data(),
                    out.size(), Bytes(out), Bytes(out));
        return out;
    }

    std::optional<std::string> Decrypt(std::string_view cipher) override {
        // Padded output is never empty and is a whole number of blocks, so other lengths cannot
        // come from Encrypt.
        if (!ready_ || cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
        std::string out(cipher.size(), '\0');
        std::array<std::uint8_t, kBlock> iv = iv_;
        cbc_decrypt(&decrypt_, reinterpret_cast<nettle_cipher_func*>(&aes256_decrypt), kBlock, iv.data(),
                    cipher.size(), Bytes(out), Bytes(cipher));
        const auto pad = static_cast<std::uint8_t>(out.back());
        // With pad between 1 and 16 and at least 16 bytes in out, the start index below cannot
        // wrap under zero.
        if (pad == 0 || pad > kBlock) return std::nullopt;
        for (std::size_t i = out.size() - pad; i < out.size(); ++i) {
            if (static_cast<std::uint8_t>(out[i]) != pad) return std::nullopt;
        }
        out.resize(out.size() - pad);
        return out;
    }

  private:
    aes256_ctx encrypt_{};
    aes256_ctx decrypt_{};
    std::array<std::uint8_t, kBlock> iv_{};
    bool ready_ = false;
};

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string NettleCrypto::Md5(std::string_view bytes) {
    md5_ctx ctx{};
    md5_init(&ctx);
    md5_update(&ctx, bytes.size(), Bytes(bytes));
    std::string out(MD5_DIGEST_SIZE, '\0');
    md5_digest(&ctx, out.size(), Bytes(out));
    return out;
}

std::string NettleCrypto::Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                                         std::size_t length) {
    // Nettle asserts on either; the store never asks for them.
    if (iterations < 1 || length == 0) {
        LogError("cipher: key derivation failed");
        return {};
    }
    std::string out(length, '\0');
    pbkdf2_hmac_sha1(password.size(), Bytes(password), static_cast<unsigned>(iterations), salt.size(),
                     Bytes(salt), length, Bytes(out));
    return out;
}

std::unique_ptr<BlockCipher> NettleCrypto::Aes256Cbc(std::string_view key, std::string_view iv) {
    // Wrong sizes do not show here: the pointer is never null, and the failure appears as an empty
    // Encrypt or a nullopt Decrypt.
    return std::make_unique<AesCbc>(key, iv);
}

std::string NettleCrypto::Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve(4 * ((bytes.size() + 2) / 3));
    // Three bytes make a 24-bit word that is cut into four 6-bit indices. A short last group is
    // filled with zero bits, and n bytes give n + 1 letters: "M" is 0x4D0000, indices 19 and 16,
    // so "TQ==".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 3; ++k)
            word = word << 8 | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(word >> (18 - 6 * k)) & 0x3f] : '=';
    }
    return out;
}

std::optional<std::string> NettleCrypto::Base64Decode(std::string_view text) {
    // Strict: whole groups of four, at most two '=' and only at the end, nothing outside the alphabet.
    // Bits left over below the last whole byte are dropped, as every common decoder does.
    if (text.size() % 4 != 0) return std::nullopt;
    // Stops at two, so in "====" the first two characters are looked up in the alphabet and
    // refused.
    std::size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t word = 0;
    int bits = 0;
    for (std::size_t i = 0; i + pad < text.size(); ++i) {
        std::size_t value = kAlphabet.find(text[i]);
        if (value == std::string_view::npos) return std::nullopt;
        // At most 6 unused bits wait from earlier letters, so 24 bits are more than enough, and
        // the mask drops those already written out.
        word = (word << 6 | static_cast<std::uint32_t>(value)) & 0xffffff;
        bits += 6;
        // For "TQ==" the two letters give 19 << 6 | 16 = 1232 with 12 bits; shifting by the 4 left
        // over gives 77, "M".
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((word >> bits) & 0xff);
        }
    }
    return out;
}

}  // namespace platform::desktop
