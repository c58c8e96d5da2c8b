/*
 * Small standalone helpers over Qt: lenient number parsing, real-to-int conversion, a clock in
 * sixtieths of a second, Base64 in lines, screen geometry, case-insensitive comparison and fonts.
 * The only state is the clock's start, fixed by the first Ticks call.
 */
#include "platform/Framework.h"

#include "platform/Environment.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <array>
#include <cmath>
#include <optional>
#include <type_traits>
#ifdef __GLIBC__
#include <malloc.h>
#endif

double Val(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    bool digits = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    // A sign or point with no digit, as in "-" or ".", gives 0.
    if (!digits)
        return 0.0;
    // An exponent only counts when digits follow it.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            ++j;
        if (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            while (j < n && text[j].isDigit() && text[j].unicode() < 128)
                ++j;
            i = j;
        }
    }
    return text.mid(start, i - start).toDouble();
}

int RealToInt(double value) {
    // NaN and infinities give 0. Other values truncate toward zero, so -2.7 gives -2.
    if (!std::isfinite(value))
        return 0;
    return int(std::trunc(value));
}

qint64 Ticks() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Nanoseconds since the first call, times 60 over 10^9: 1.5 seconds gives 90.
    return clock.nsecsElapsed() * 60 / 1000000000;
}

void GiveBackFreeMemory() {
#ifdef __GLIBC__
    // Free pages inside the heaps too, not only at their ends, of every thread's arena.
    malloc_trim(0);
#endif
}

QString EncodeBase64(const QByteArray& data, int lineLength) {
    const QByteArray plain = data.toBase64();
    if (lineLength <= 0)
        return QString::fromLatin1(plain);
    QByteArray out;
    // Example: 100 bytes encode to 136 characters. With lineLength 64 they become lines of 64, 64
    // and 8 characters joined by '\n', with no newline after the last line.
    out.reserve(plain.size() + plain.size() / lineLength + 1);
    for (qsizetype i = 0; i < plain.size(); i += lineLength) {
        if (i > 0)
            out.append('\n');
        out.append(plain.constData() + i, qMin<qsizetype>(lineLength, plain.size() - i));
    }
    return QString::fromLatin1(out);
}

namespace {
// Text as stored (alphabet, line ends, padding only at the end) is decoded in one pass; any
// other text goes to the general decoder, which answers the same for stored text.
template <typename Char>
std::optional<QByteArray> decodeStoredBase64(const Char* p, const Char* const end) {
    // ASCII lookup table: each alphabet character maps to its 6-bit value, line ends map to -2
    // (skipped), '=' maps to -3 (end of data), and every other character maps to -1 (refused).
    static constexpr auto table = [] {
        std::array<signed char, 128> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            t[size_t(alphabet[i])] = static_cast<signed char>(i);
        t['\n'] = t['\r'] = -2;
        t['='] = -3;
        return t;
    }();
    // Three bytes per four characters, plus slack, bounds the output; it is cut to what was
    // written at the end.
    QByteArray out((end - p) / 4 * 3 + 3, Qt::Uninitialized);
    char* o = out.data();
    quint32 acc = 0;
    int bits = 0;
    for (; p != end; ++p) {
        const auto c = static_cast<std::make_unsigned_t<Char>>(*p);
        const signed char v = c < 128 ? table[c] : -1;
        if (v >= 0) {
            acc = (acc << 6) | quint32(v);
            bits += 6;
            // Each full byte is taken from the top of the pending bits. Example: "TWE=" gives 'M'
            // once T and W are in and 'a' after E. '=' then stops the loop with 2 bits left over,
            // which are dropped.
            if (bits >= 8) {
                bits -= 8;
                *o++ = char(acc >> bits);
            }
        } else if (v == -3) {
            break;
        } else if (v != -2) {
            return std::nullopt;
        }
    }
    // After '=' only more padding and line ends may follow. Anything else sends the text to the
    // general decoder.
    for (; p != end; ++p)
        if (*p != Char('=') && *p != Char('\n') && *p != Char('\r'))
            return std::nullopt;
    out.truncate(o - out.constData());
    return out;
}
} // namespace

QByteArray DecodeBase64(const QString& text) {
    const auto* p = reinterpret_cast<const char16_t*>(text.constData());
    if (auto stored = decodeStoredBase64(p, p + text.size()))
        return *std::move(stored);
    // Characters outside the alphabet (line ends) are skipped.
    return QByteArray::fromBase64(text.toLatin1());
}

QByteArray DecodeBase64(QByteArrayView text) {
    if (auto stored = decodeStoredBase64(text.data(), text.data() + text.size()))
        return *std::move(stored);
    return QByteArray::fromBase64(text.toByteArray());
}

int MainScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

std::vector<QRect> ScreenRects() {
    std::vector<QRect> out;
    for (const QScreen* screen : QGuiApplication::screens())
        out.push_back(screen->geometry());
    return out;
}

QString PreferencesFolderPath(const Environment& environment) {
    return environment.ConfigHome;
}

bool TextEquals(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QFont PixelFont(int pixelSize) {
    QFont f = QGuiApplication::font();
    // Without a size, the default's own size is set again, in pixels or in points as the default
    // gives it, so that the font carries an explicit size.
    if (pixelSize > 0)
        f.setPixelSize(pixelSize);
    else if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize());
    else
        f.setPointSizeF(f.pointSizeF());
    return f;
}
