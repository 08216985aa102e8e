/*
 * Checks the pure functions that turn a movie list into encoder settings: the shared video rate
 * and fill percentage taken from the total length, the frame and black bands that keep each
 * picture's shown aspect, the verdict on whether the list fits one disc, the title's sound layout
 * and the exact encoder command line. Most tests are tables of cases run through one call chain,
 * each labelled by name or input so a failing row identifies itself. Frames come from FrameFor,
 * where video format 1 gives PAL and 2 NTSC, and screen format 1 gives 4:3 and 2 gives 16:9.
 * BandsFor and SizeText must then be given that same frame's height, aspect and, for the
 * half-width frame, width.
 */
#include <gtest/gtest.h>

#include "authoring/DiscFit.h"
#include "authoring/EncodingParameters.h"
#include "platform/CommandLine.h"
#include "platform/TextCodec.h"

namespace {

using namespace encoding;

// Builds a movie record with only the fields the encoding functions read. The rate is whole frames
// per second, with denominator 1, and the defaults give an hour-long 25 fps clip.
SVDVDAuthorMovie Movie(int width, int height, float aspect, double duration = 3600, int rate = 25, const std::wstring& name = L"/v/m.avi") {
    SVDVDAuthorMovie m;
    m.fileName = name;
    m.width = width;
    m.height = height;
    m.aspectRatio = aspect;
    m.duration = duration;
    m.frameRateNum = rate;
    m.frameRateDen = 1;
    return m;
}

// The rate falls as the total grows, from 8500k for one hour to 1931k for four hours, and is
// compared as the text the encoder receives.
TEST(EncodingParameters, SharedVideoRateFollowsTheTotalLength) {
    const struct {
        float seconds;
        std::string rate;
    } cases[] = {{3600, "8500k"}, {5400, "5925k"}, {7200, "4364k"}, {9000, "3390k"}, {10800, "2742k"}, {14400, "1931k"}};
    for (const auto& c : cases) EXPECT_EQ(RateText(VideoRate(c.seconds)), c.rate) << c.seconds;
}

TEST(EncodingParameters, FillFallsOnlyAfterTwoHours) {
    EXPECT_EQ(FillPercentage(7200), 92.0f);
    EXPECT_LT(FillPercentage(7201), 92.0f);
    EXPECT_NEAR(FillPercentage(7201), 92.0f - 0.000494560f * 1, 1e-4);
    // Fill holds at 92 up to 7200 s, then drops by about 0.00049456 per extra second: 9000 s is
    // 1800 s over, so 92 - 1800 × 0.00049456 ≈ 91.1098, and 14400 s is 7200 s over, giving
    // 88.4392.
    EXPECT_NEAR(FillPercentage(9000), 91.1098f, 1e-4);
    EXPECT_NEAR(FillPercentage(14400), 88.4392f, 1e-4);
    // The rate must step down across the two-hour boundary, not up.
    EXPECT_GT(VideoRate(7200), VideoRate(7201));
}

TEST(EncodingParameters, RateOfAFarTooLongCompilationIsRefusable) {
    // Between 19 and 20 hours the rate drops below kMinimumVideoRate, and by 60 hours it is
    // negative, so callers must compare against the minimum rather than rely on the sign. A zero
    // total yields kVideoRateCeiling.
    EXPECT_GE(VideoRate(19 * 3600.0f), kMinimumVideoRate);
    EXPECT_LT(VideoRate(20 * 3600.0f), kMinimumVideoRate);
    EXPECT_LT(VideoRate(60 * 3600.0f), 0);
    EXPECT_EQ(VideoRate(0), kVideoRateCeiling);
}

TEST(EncodingParameters, BandsKeepThePictureUndistorted) {
    // First row worked: a 16:9 picture in PAL's 720x576 frame at 4:3 keeps 576 × (4/3)/(16/9) =
    // 432 rows, leaving (576 - 432)/2 = 72 black rows above and below. A 4:3 picture in NTSC 16:9
    // keeps 720 × (4/3)/(16/9) = 540 columns with 90 at each side. The 7:6 row would need 630
    // columns and bands of 45; its expected text has bands of 44 and a 632-column picture. The
    // reported aspect, not width/height, decides, and an aspect of 0 gives no bands.
    const struct {
        const char* name;
        int videoFormat, screenFormat;
        SVDVDAuthorMovie movie;
        std::string size;
    } cases[] = {
        {"HD into PAL 4:3", 1, 1, Movie(1280, 720, 1.777778f), " -s 720x432 -padtop 72 -padbottom 72 -aspect 4:3 "},
        {"HD into PAL 16:9", 1, 2, Movie(1280, 720, 1.777778f), " -s 720x576 -padtop 0 -padbottom 0 -aspect 16:9 "},
        {"4:3 into NTSC 16:9", 2, 2, Movie(640, 480, 4.0f / 3), " -s 540x480 -padleft 90 -padright 90 -aspect 16:9 "},
        {"PAL 1.25 into 4:3", 1, 1, Movie(720, 576, 1.25f), " -s 676x576 -padleft 22 -padright 22 -aspect 4:3 "},
        {"band 45 lowered to 44", 1, 1, Movie(700, 600, 7.0f / 6), " -s 632x576 -padleft 44 -padright 44 -aspect 4:3 "},
        {"scope into NTSC 16:9", 2, 2, Movie(1920, 816, 2.35f), " -s 720x364 -padtop 58 -padbottom 58 -aspect 16:9 "},
        {"exact fit", 1, 1, Movie(768, 576, 4.0f / 3), " -s 720x576 -padtop 0 -padbottom 0 -aspect 4:3 "},
        {"nothing known", 1, 1, Movie(0, 0, 1.0f), " -s 720x576 -padleft 0 -padright 0 -aspect 4:3 "},
        // Pixels that are not square: the picture keeps the aspect it is shown at.
        {"anamorphic 16:9 into PAL 4:3", 1, 1, Movie(720, 576, 1.777778f), " -s 720x432 -padtop 72 -padbottom 72 -aspect 4:3 "},
        {"PAL camcorder 4:3 (16:15 pixels) into 4:3", 1, 1, Movie(720, 576, 4.0f / 3), " -s 720x576 -padtop 0 -padbottom 0 -aspect 4:3 "},
        {"PAL camcorder 4:3 into 16:9", 1, 2, Movie(720, 576, 4.0f / 3), " -s 540x576 -padleft 90 -padright 90 -aspect 16:9 "},
        {"anamorphic 16:9 into PAL 16:9", 1, 2, Movie(720, 576, 16.0f / 9), " -s 720x576 -padtop 0 -padbottom 0 -aspect 16:9 "},
        {"NTSC DVD 4:3 into NTSC 4:3", 2, 1, Movie(720, 480, 4.0f / 3), " -s 720x480 -padtop 0 -padbottom 0 -aspect 4:3 "},
        {"NTSC DVD 16:9 into NTSC 4:3", 2, 1, Movie(720, 480, 16.0f / 9), " -s 720x360 -padtop 60 -padbottom 60 -aspect 4:3 "},
        {"no reported aspect keeps the pixel formula", 1, 1, Movie(1280, 720, 0.0f), " -s 720x576 -padleft 0 -padright 0 -aspect 4:3 "},
    };
    for (const auto& c : cases) {
        // Height, aspect and aspect text are passed on separately, so BandsFor and SizeText must
        // get them from the same FrameFor call.
        const Frame frame = FrameFor(static_cast<uint8_t>(c.videoFormat), static_cast<uint8_t>(c.screenFormat));
        EXPECT_EQ(SizeText(BandsFor(c.movie, frame.height, frame.aspect), frame.height, frame.aspectText), c.size) << c.name;
    }
}

// A phone's portrait clip is reported upright (720 wide, 1280 high): it is pillarboxed, never
// stretched. The half-width frame's bands are sized for its 352 columns.
TEST(EncodingParameters, PortraitAndHalfWidthFrames) {
    // Adds the frame width so the band rules are also checked on the 352-column frame. A 0.5625
    // portrait in PAL 4:3 needs about 720 × 0.5625/(4/3) ≈ 304 columns, leaving 208 at each side.
    // In the half-width frame the expected picture is 152 columns with 100 at each side.
    const struct {
        const char* name;
        int videoFormat, screenFormat, frameWidth;
        SVDVDAuthorMovie movie;
        std::string size;
    } cases[] = {
        {"portrait into PAL 4:3", 1, 1, 720, Movie(720, 1280, 0.5625f), " -s 304x576 -padleft 208 -padright 208 -aspect 4:3 "},
        {"portrait into NTSC 16:9", 2, 2, 720, Movie(720, 1280, 0.5625f), " -s 228x480 -padleft 246 -padright 246 -aspect 16:9 "},
        {"portrait into the half-width frame", 1, 1, 352, Movie(720, 1280, 0.5625f), " -s 152x576 -padleft 100 -padright 100 -aspect 4:3 "},
        {"HD into the half-width frame", 1, 1, 352, Movie(1280, 720, 1.777778f), " -s 352x432 -padtop 72 -padbottom 72 -aspect 4:3 "},
        {"4:3 into the half-width frame", 2, 1, 352, Movie(640, 480, 4.0f / 3), " -s 352x480 -padtop 0 -padbottom 0 -aspect 4:3 "},
    };
    for (const auto& c : cases) {
        const Frame frame = FrameFor(static_cast<uint8_t>(c.videoFormat), static_cast<uint8_t>(c.screenFormat), c.frameWidth);
        EXPECT_EQ(SizeText(BandsFor(c.movie, frame.height, frame.aspect, frame.width), frame.height, frame.aspectText, frame.width), c.size)
            << c.name;
    }
}

// Decided before any encode: how many movies, how long, and at which frame.
TEST(DiscFit, VerdictsFromCountAndLength) {
    // Every case uses 640x480 4:3 movies, so only the count and the total length decide. A total
    // up to 8100 s keeps the 720 frame, 10800 to 16200 s drops to 352, and 18000 s or more is
    // refused with frameWidth left at 720. The count limit is separate: 99 movies fit and 100 are
    // refused.
    const struct {
        const char* name;
        size_t movies;
        double secondsEach;
        FitVerdict verdict;
        int frameWidth;
    } cases[] = {
        {"an hour", 1, 3600, FitVerdict::fits, 720},
        {"two hours and a quarter: still the full frame", 1, 8100, FitVerdict::fits, 720},
        {"three hours: the half-width frame", 1, 10800, FitVerdict::halfWidth, 352},
        {"four and a half hours: still half-width", 1, 16200, FitVerdict::halfWidth, 352},
        {"five hours: too long", 1, 18000, FitVerdict::tooLong, 720},
        {"twelve hours", 1, 43200, FitVerdict::tooLong, 720},
        {"twenty hours (a rate below zero)", 2, 36000, FitVerdict::tooLong, 720},
        {"99 short movies", 99, 10, FitVerdict::fits, 720},
        {"100 short movies", 100, 10, FitVerdict::tooManyMovies, 720},
    };
    for (const auto& c : cases) {
        const DiscFit fit = JudgeDiscFit(std::vector<SVDVDAuthorMovie>(c.movies, Movie(640, 480, 4.0f / 3, c.secondsEach)));
        EXPECT_EQ(fit.verdict, c.verdict) << c.name;
        EXPECT_EQ(fit.frameWidth, c.frameWidth) << c.name;
        // Refused and a non-empty Problem must agree for every verdict, so a refusal always has
        // text to show.
        EXPECT_EQ(fit.Refused(), !fit.Problem().empty()) << c.name;
        if (!fit.Refused()) {
            // An accepted list, on either frame, never gets a rate below kHalfWidthLeastRate.
            EXPECT_GE(fit.videoRate, kHalfWidthLeastRate) << c.name;
        }
    }
    // The longest total named in the refusal is the last one that is accepted.
    const float longest = LongestTotalAt(kHalfWidthLeastRate);
    EXPECT_FALSE(JudgeDiscFit({Movie(640, 480, 4.0f / 3, longest)}).Refused());
    EXPECT_TRUE(JudgeDiscFit({Movie(640, 480, 4.0f / 3, longest + 60)}).Refused());
}

// One layout per title: 5.1 only when every movie has it.
TEST(DiscFit, TitleSoundLayout) {
    // The title gets 6 channels only if each movie has at least 6, so 8 and 6 give 6. Any movie
    // with fewer, including 0, gives stereo 2, and so does an empty list.
    const struct {
        std::vector<int> channels;
        int title;
    } cases[] = {{{6, 6}, 6}, {{8, 6}, 6}, {{6, 2}, 2}, {{1, 2, 6}, 2}, {{6, 0}, 2}, {{1}, 2}, {{}, 2}};
    for (const auto& c : cases) {
        std::vector<SVDVDAuthorMovie> movies;
        for (int n : c.channels) {
            movies.push_back(Movie(640, 480, 4.0f / 3));
            movies.back().audioChannels = n;
        }
        EXPECT_EQ(TitleChannels(movies), c.title) << testing::PrintToString(c.channels);
    }
}

TEST(EncodingParameters, AutomaticChoicesFollowTheFirstMovie) {
    // Format 0 means automatic and only the first movie's rate counts, so a 25 fps first movie
    // gives 1 despite a 30000 fps second movie. Rates of 25 and 50 give 1; every other tested
    // rate, including 0 and 24, gives 2.
    EXPECT_EQ(ResolveVideoFormat(0, {Movie(720, 576, 1.25f, 1, 25), Movie(720, 480, 1, 1, 30000)}), 1);
    EXPECT_EQ(ResolveVideoFormat(0, {Movie(720, 480, 1, 1, 30000)}), 2);
    EXPECT_EQ(ResolveVideoFormat(0, {Movie(720, 480, 1, 1, 24)}), 2);
    const struct {
        int rate;
        uint8_t format;
    } rates[] = {{25, 1}, {50, 1}, {30000, 2}, {24, 2}, {0, 2}, {60, 2}, {48, 2}, {100, 2}};
    for (const auto& r : rates) EXPECT_EQ(ResolveVideoFormat(0, {Movie(720, 576, 1, 1, r.rate)}), r.format) << r.rate;
    // An uneven phone clip is reported at its average rate, a fraction.
    SVDVDAuthorMovie uneven = Movie(720, 576, 1, 1, 249);
    uneven.frameRateDen = 10;
    EXPECT_EQ(ResolveVideoFormat(0, {uneven}), 1);
    uneven.frameRateNum = 2997;
    uneven.frameRateDen = 100;
    EXPECT_EQ(ResolveVideoFormat(0, {uneven}), 2);
    // An empty list leaves automatic as 0, and a nonzero request is returned as given whatever the
    // movie holds.
    EXPECT_EQ(ResolveVideoFormat(0, {}), 0);
    EXPECT_EQ(ResolveVideoFormat(2, {Movie(720, 576, 1, 1, 25)}), 2);

    // An aspect of exactly 1 counts as unreported and is replaced by width/height, so 1280x720
    // gives 16:9. With no size, 0/0 is not a number and gives 4:3. The reported-aspect boundary
    // lies between 1.55 and 1.56.
    EXPECT_EQ(ResolveScreenFormat(0, {Movie(1280, 720, 1.777778f)}), 2);
    EXPECT_EQ(ResolveScreenFormat(0, {Movie(720, 576, 1.25f)}), 1);
    EXPECT_EQ(ResolveScreenFormat(0, {Movie(1280, 720, 1.0f)}), 2) << "aspect 1 falls back to width / height";
    EXPECT_EQ(ResolveScreenFormat(0, {Movie(0, 0, 1.0f)}), 1) << "not a number gives 4:3";
    EXPECT_EQ(ResolveScreenFormat(0, {Movie(0, 0, 1.56f)}), 2);
    EXPECT_EQ(ResolveScreenFormat(0, {Movie(0, 0, 1.55f)}), 1);
    EXPECT_EQ(ResolveScreenFormat(0, {}), 0);
    EXPECT_EQ(ResolveScreenFormat(1, {Movie(1280, 720, 1.777778f)}), 1);
    // Even an unresolved pair of zeros yields a usable frame: NTSC at 16:9.
    EXPECT_EQ(FrameFor(0, 0).target, "-target ntsc-dvd");
    EXPECT_EQ(FrameFor(0, 0).aspectText, "16:9");
}

TEST(EncodingParameters, CommandLinesAreExact) {
    const Frame pal = FrameFor(1, 1);
    const std::wstring a =
        EncoderArguments(Movie(1280, 720, 1.777778f, 3600, 25, L"/v/Holiday.avi"), pal, RateText(VideoRate(3600)), 0, "/run/p/abc");
    // The expected text keeps the doubled blanks between fields, so any change to the argument
    // layout must update these strings exactly.
    EXPECT_EQ(a,
              L"-i \"/v/Holiday.avi\" -target pal-dvd  -b 8500k -ab 320k -sws_flags bicubic -s 720x432 -padtop 72 "
              L"-padbottom 72 -aspect 4:3  /run/p/abc");
    // With a folder free of blanks and quotes, the line is just the folder, /ffmpeg.exe, a blank
    // and the arguments unchanged.
    EXPECT_EQ(EncoderCommandLine(L"/opt/vidorra", a), L"/opt/vidorra/ffmpeg.exe " + a);

    const std::wstring b =
        EncoderArguments(Movie(640, 480, 4.0f / 3, 7200, 30000, L"/v/x.mpg"), FrameFor(2, 2), RateText(VideoRate(7200)), 1, "/p/q");
    EXPECT_EQ(b,
              L"-i \"/v/x.mpg\" -target ntsc-dvd  -b 4364k -ab 320k -sws_flags bicublin -s 540x480 -padleft 90 "
              L"-padright 90 -aspect 16:9  /p/q");
    // The fourth argument picks the scaler: 0 gives bicubic, 1 bicublin and 2 bilinear, as the
    // three command lines show.
    EXPECT_NE(EncoderArguments(Movie(1, 1, 1), pal, "1k", 2, "p").find(L" -sws_flags bilinear "), std::wstring::npos);
}

TEST(EncodingParameters, QuotesAndBlanksSurviveTheCommandLine) {
    const std::wstring name = L"/v/my \"best\" film.avi";
    const std::wstring line =
        EncoderCommandLine(L"/home/u/My Apps", EncoderArguments(Movie(720, 576, 1.25f, 60, 25, name), FrameFor(1, 1), "8500k", 0, "/p/x"));
    // Splitting the line back must give 20 arguments. The tool path with its blank comes first,
    // and the name after -i, with its embedded quotes, comes third and intact.
    const auto args = platform::SplitCommandLine(line);
    ASSERT_EQ(args.size(), 20u);
    EXPECT_EQ(args[0], L"/home/u/My Apps/ffmpeg.exe");
    EXPECT_EQ(args[2], name);
    EXPECT_EQ(args[19], L"/p/x");
}

TEST(EncodingParameters, TotalDurationAddsInSinglePrecision) {
    EXPECT_EQ(TotalDuration({}), 0.0f);
    // The sum is compared in float: 5400.5 + 1799.5 is exactly 7200, and the 0.1 and 0.2 case is
    // checked against the sum of the two float values.
    EXPECT_EQ(TotalDuration({Movie(1, 1, 1, 5400.5), Movie(1, 1, 1, 1799.5)}), 7200.0f);
    EXPECT_EQ(TotalDuration({Movie(1, 1, 1, 0.1), Movie(1, 1, 1, 0.2)}), 0.1f + 0.2f);
}

}  // namespace
