/*
 * Converts table text between a code page and UTF-8. The language-driver byte picks a name, and
 * the constructor opens a pair of iconv handles for it unless the name is CP1252. Once
 * constructed, an object has a null m_converters exactly when m_name is CP1252, which the
 * conversions and UpperByte rely on. Copies share the handles, and these carry conversion state,
 * so copies must not convert in two threads at once.
 */
#include "platform/xbase/CodePage.h"

#include "platform/base/Utf8.h"
#include "platform/base/Windows1252.h"

#include <cerrno>
#include <iconv.h>

struct CodePage::Converters {
    // iconv_open returns -1 on failure, so the destructor closes just the handles that were
    // opened.
    iconv_t toUtf8 = reinterpret_cast<iconv_t>(-1);
    iconv_t fromUtf8 = reinterpret_cast<iconv_t>(-1);
    ~Converters() {
        if (toUtf8 != reinterpret_cast<iconv_t>(-1))
            iconv_close(toUtf8);
        if (fromUtf8 != reinterpret_cast<iconv_t>(-1))
            iconv_close(fromUtf8);
    }
};

namespace {

const char* DriverCodePage(uint8_t driverId) {
    switch (driverId) {
    case 0x01:
        return "CP437";
    case 0x02:
    case 0x37:
        return "CP850";
    case 0x04:
        return "MACINTOSH";
    case 0x26:
    case 0x65:
        return "CP866";
    case 0x64:
        return "CP852";
    case 0x66:
        return "CP865";
    case 0x67:
        return "CP861";
    case 0x6B:
        return "CP857";
    case 0x78:
        return "CP950";
    case 0x79:
        return "CP949";
    case 0x7A:
        return "CP936";
    case 0x7B:
        return "CP932";
    case 0x7C:
        return "CP874";
    case 0x7D:
        return "CP1255";
    case 0x7E:
        return "CP1256";
    case 0x96:
        return "MAC-CYRILLIC";
    case 0xC8:
        return "CP1250";
    case 0xC9:
        return "CP1251";
    case 0xCA:
        return "CP1254";
    case 0xCB:
        return "CP1253";
    case 0xCC:
        return "CP1257";
    default:
        return "CP1252"; // 0x03, 0x57 and "not stated"
    }
}

std::string Convert(iconv_t cd, std::string_view in, std::string_view replacement) {
    std::string out;
    out.reserve(in.size() * 2);
    // Resets the shared handle, which an earlier call may have left in the middle of a sequence.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        // E2BIG only means that the buffer is full: its content is already appended, and the next
        // round goes on from inPtr with the buffer free again.
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid or unconvertible sequence: replace one input byte and go on.
            out += replacement;
            // Without this step the loop would meet the same byte forever.
            ++inPtr;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace

CodePage::CodePage() : m_name("CP1252") {}

CodePage::CodePage(std::string name) : m_name(std::move(name)) {
    if (IsWindows1252())
        return;
    auto converters = std::make_shared<Converters>();
    converters->toUtf8 = iconv_open("UTF-8", m_name.c_str());
    // //TRANSLIT asks iconv to try a similar character where the code page lacks the exact one.
    converters->fromUtf8 = iconv_open((m_name + "//TRANSLIT").c_str(), "UTF-8");
    if (converters->toUtf8 == reinterpret_cast<iconv_t>(-1) ||
        converters->fromUtf8 == reinterpret_cast<iconv_t>(-1)) {
        // The name changes too, so that IsWindows1252 and UpperByte agree with the null
        // m_converters. The local pair is freed on return, closing a handle that did open.
        m_name = "CP1252"; // this system lacks the converter: read as Windows-1252
        return;
    }
    m_converters = std::move(converters);
}

CodePage CodePage::FromLanguageDriver(uint8_t driverId) {
    return CodePage(DriverCodePage(driverId));
}

std::string CodePage::ToUtf8(std::string_view bytes) const {
    // Assumes that the code pages agree with ASCII below 0x80, which spares plain text the
    // conversion.
    if (Utf8::IsAscii(bytes))
        return std::string(bytes);
    if (!m_converters)
        return Windows1252::ToUtf8(bytes);
    return Utf8::Sanitize(Convert(m_converters->toUtf8, bytes, "\xEF\xBF\xBD"));
}

std::string CodePage::FromUtf8(std::string_view utf8) const {
    if (Utf8::IsAscii(utf8))
        return std::string(utf8);
    if (!m_converters)
        return Windows1252::FromUtf8Lossy(utf8);
    return Convert(m_converters->fromUtf8, utf8, "?");
}

unsigned char CodePage::UpperByte(unsigned char byte) const {
    if (byte >= 'a' && byte <= 'z')
        return static_cast<unsigned char>(byte - 32);
    // In other code pages, bytes above ASCII come back unchanged.
    if (!IsWindows1252())
        return byte;
    // Capitals lie 32 lower: 0xE9 gives 0xC9. 0xF7 is the division sign, not a letter, and 0xFF is
    // left to the switch because 32 less would be 0xDF, the sharp s.
    if ((byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
        return static_cast<unsigned char>(byte - 32);
    switch (byte) {
    case 0x9A: // s caron
        return 0x8A;
    case 0x9C: // oe
        return 0x8C;
    case 0x9E: // z caron
        return 0x8E;
    case 0xFF: // y diaeresis
        return 0x9F;
    default:
        return byte;
    }
}
