/*
 * Checks the media a context hands out. Every picture has a fixed size, and each accessor returns
 * the same object on every call without reading its resource again, as counted by resourceLoads. A
 * masked picture's alpha follows its mask, and each sound plays its resource through the recording
 * desktop at its volume. Each context keeps media of its own. The last test, outside the fixture,
 * checks which log messages IsAudioBackEndChatter drops.
 */
#include "TestSupport.h"

#include "platform/AudioChatter.h"
#include "shared/AppMedia.h"

#include <functional>

namespace {

class MediaTest : public AppTest {};

struct PictureCase {
    const char* name;
    // Returning a const reference lets the tests compare the addresses handed out by separate
    // calls.
    std::function<const QImage&(AppContext&)> accessor;
    QSize size;
};

const std::vector<PictureCase>& pictures() {
    // The table is built once on first use and shared by both tests that walk it.
    static const std::vector<PictureCase> cases = {
        {"PrefIcon24", AppMedia::PrefIcon24, {24, 24}},
        {"PrefIcon24Mask", AppMedia::PrefIcon24Mask, {24, 24}},
        {"YellowHueBlob", AppMedia::YellowHueBlob, {14, 14}},
        {"YellowHueBlobMask", AppMedia::YellowHueBlobMask, {14, 14}},
        {"PlusMinusIcon", AppMedia::PlusMinusIcon, {32, 19}},
        {"PlusMinusIconMask", AppMedia::PlusMinusIconMask, {32, 19}},
        {"CautionIcon", AppMedia::CautionIcon, {64, 64}},
        {"CautionIconMask", AppMedia::CautionIconMask, {64, 64}},
        {"LauncherMainIcon", AppMedia::LauncherMainIcon, {128, 128}},
        {"LauncherMainIconMask", AppMedia::LauncherMainIconMask, {128, 128}},
    };
    return cases;
}

TEST_F(MediaTest, PicturesHaveTheirSizes) {
    for (const PictureCase& c : pictures())
        EXPECT_EQ(c.accessor(*context).size(), c.size) << c.name;
}

TEST_F(MediaTest, EachAccessorHandsOutOneObjectReadOnce) {
    for (const PictureCase& c : pictures())
        ASSERT_FALSE(c.accessor(*context).isNull()) << c.name;
    // Every picture has been read once at this point, so the load count here is a baseline. It is
    // at least 10, one per listed picture, and must not grow while the pictures and the three
    // sounds are fetched again.
    const int loads = AppMedia::resourceLoads(*context);
    EXPECT_GE(loads, 10);
    for (const PictureCase& c : pictures()) {
        const QImage* first = &c.accessor(*context);
        EXPECT_EQ(&c.accessor(*context), first) << c.name;
    }
    EXPECT_EQ(AppMedia::resourceLoads(*context), loads);

    EXPECT_EQ(&AppMedia::BoardClick(*context), &AppMedia::BoardClick(*context));
    EXPECT_EQ(&AppMedia::Pop(*context), &AppMedia::Pop(*context));
    EXPECT_EQ(&AppMedia::EraseSound(*context), &AppMedia::EraseSound(*context));
    EXPECT_EQ(AppMedia::resourceLoads(*context), loads);
}

// A masked picture shows only where its mask picture is black.
TEST_F(MediaTest, MaskedPicturesFollowTheirMasks) {
    const struct {
        const char* name;
        std::function<const QImage&(AppContext&)> picture, mask;
    } cases[] = {
        {"CautionIcon", AppMedia::CautionIcon, AppMedia::CautionIconMask},
        {"YellowHueBlob", AppMedia::YellowHueBlob, AppMedia::YellowHueBlobMask},
        {"PlusMinusIcon", AppMedia::PlusMinusIcon, AppMedia::PlusMinusIconMask},
        {"LauncherMainIcon", AppMedia::LauncherMainIcon, AppMedia::LauncherMainIconMask},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage& pic = c.picture(*context);
        const QImage& mask = c.mask(*context);
        ASSERT_EQ(pic.size(), mask.size());
        ASSERT_TRUE(pic.hasAlphaChannel());
        // Mask pixels are read by their green channel. Pure white must give a fully transparent
        // picture pixel and pure black a fully opaque one; other greys are counted in neither.
        // Both colours must occur, so a mask of one colour cannot pass.
        int white = 0, black = 0, wrong = 0;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                const int grey = qGreen(pixelAt(mask, x, y));
                const int alpha = qAlpha(pixelAt(pic, x, y));
                if (grey == 255) {
                    ++white;
                    wrong += alpha != 0;
                } else if (grey == 0) {
                    ++black;
                    wrong += alpha != 255;
                }
            }
        EXPECT_GT(white, 0);
        EXPECT_GT(black, 0);
        EXPECT_EQ(wrong, 0);
    }
    // The settings icon's mask is drawn separately: the icon itself stays opaque.
    EXPECT_FALSE(AppMedia::PrefIcon24(*context).hasAlphaChannel());
}

TEST_F(MediaTest, SoundsPlayThroughTheDesktopAtTheirVolume) {
    const struct {
        const char* name;
        // A plain function pointer returning a mutable Sound&, because the loop sets the shared
        // object's volume before playing it.
        Sound& (*accessor)(AppContext&);
        int volume;
        const char* resource;
    } cases[] = {
        {"Pop", AppMedia::Pop, 100, ":/sounds/176.wav"},
        {"EraseSound", AppMedia::EraseSound, 100, ":/sounds/179.wav"},
        {"BoardClick", AppMedia::BoardClick, 10, ":/sounds/187.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is cleared so that the single entry checked next is the resource-and-volume
        // pair this Play records.
        desktop->sounds.clear();
        Sound& s = c.accessor(*context);
        s.Volume = c.volume;
        s.Play(*desktop);
        ASSERT_EQ(desktop->sounds.size(), 1u);
        EXPECT_EQ(desktop->sounds[0].first, QLatin1String(c.resource));
        EXPECT_EQ(desktop->sounds[0].second, c.volume);
    }
    // The object is shared: a volume set once stays for the next caller.
    const int before = AppMedia::BoardClick(*context).Volume;
    AppMedia::BoardClick(*context).Volume = 37;
    desktop->sounds.clear();
    AppMedia::BoardClick(*context).Play(*desktop);
    ASSERT_EQ(desktop->sounds.size(), 1u);
    EXPECT_EQ(desktop->sounds[0].second, 37);
    AppMedia::BoardClick(*context).Volume = before;
}

// The media are the context's: another context reads the pictures again, and a volume set
// in one is not heard in the other.
TEST_F(MediaTest, AnotherContextHasMediaOfItsOwn) {
    ASSERT_FALSE(AppMedia::PrefIcon24(*context).isNull());
    AppMedia::BoardClick(*context).Volume = 37;
    // The second context shares the environment but has its own desktop and window system. Its
    // load count starts at 0 and reading one picture makes it 1. Its BoardClick still has volume
    // 100, although 37 was set in the first context.
    LauncherApp other(context->environment(), std::make_unique<RecordingDesktop>(),
                      std::make_unique<FakeWindowSystem>());
    EXPECT_EQ(AppMedia::resourceLoads(other), 0);
    EXPECT_FALSE(AppMedia::PrefIcon24(other).isNull());
    EXPECT_EQ(AppMedia::resourceLoads(other), 1);
    EXPECT_EQ(AppMedia::BoardClick(other).Volume, 100);
}

} // namespace

// Messages in the two multimedia categories are dropped whatever they say. Default-category
// messages are dropped in the listed cases, where the back-end text opens the message. A message
// naming "ALSA lib" only inside parentheses, another category, or a null category is kept.
TEST(AudioChatterTest, TheSoundBackEndsReportsAreDroppedAndOursKept) {
    struct Case {
        const char* category;
        const char* message;
        bool dropped;
    };
    const Case cases[] = {
        {"qt.multimedia.audiooutput", "No audio device", true},
        {"qt.multimedia.soundeffect", "QSoundEffect(qaudio): Error decoding source", true},
        {"default", "PulseAudioService: pa_context_connect() failed", true},
        {"default", "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'", true},
        {"default", "No audio device detected", true},
        {"default", "vondrelaskit: cannot take the single-instance lock: denied", false},
        {"qt.qpa.xcb", "could not connect to display", false},
        {"default", "The database could not be opened (ALSA lib is not our name)", false},
        {nullptr, "anything of ours", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsAudioBackEndChatter(c.category, QString::fromUtf8(c.message)), c.dropped)
            << c.message;
}
