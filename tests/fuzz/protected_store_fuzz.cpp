// The protected store's decoder. The first byte picks what the rest is: a stored text to decode (any
// text reads as a value or as the caller's default, with the cipher off again afterwards), or a value
// whose enciphered form must read back exactly.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/desktop/nettle_crypto.h"
#include "platform/store.h"
#include "records/protected_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InstallQuietLog();
    auto& services = platform::Services();
    if (!services.crypto) services.crypto = std::make_shared<platform::desktop::NettleCrypto>();
    if (!services.store) services.store = std::make_shared<platform::MemoryStore>();
    if (size == 0) return 0;
    using quiz::CProtectedPrefs;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            platform::PrefsStore().SetString("coin", rest);
            {
                quiz::ScopedCipher cipher;
                CProtectedPrefs::GetInt("coin", -7);
                CProtectedPrefs::GetString("coin", "x");
                CProtectedPrefs::GetFloat("coin", 1.5f);
                CProtectedPrefs::GetLong("coin", 9);
            }
            FUZZ_CHECK(!CProtectedPrefs::rijndaelEnabled());
            break;
        }
        case 1: {
            std::int64_t value = 0;
            std::memcpy(&value, rest.data(), std::min(rest.size(), sizeof value));
            quiz::ScopedCipher cipher;
            CProtectedPrefs::SetInt("coin", static_cast<int>(value));
            FUZZ_CHECK(CProtectedPrefs::GetInt("coin", 0) == static_cast<int>(value));
            CProtectedPrefs::SetLong("ruby", value);
            FUZZ_CHECK(CProtectedPrefs::GetLong("ruby", 0) == value);
            break;
        }
        default: {
            // Texts the game stores are UTF-8; what else comes in need only read back as something.
            quiz::ScopedCipher cipher;
            CProtectedPrefs::SetString("coin", rest);
            std::string back = CProtectedPrefs::GetString("coin", "");
            bool ascii = true;
            for (char c : rest) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
            if (ascii) FUZZ_CHECK(back == rest);
            break;
        }
    }
    return 0;
}
