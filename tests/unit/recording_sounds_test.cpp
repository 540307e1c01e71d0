// The sound-choice dialog.
#include <gtest/gtest.h>

#include "fake/test_program.h"
#include "playback/sound_dialog.h"

namespace tanvo::test {
namespace {

TEST(SoundDialog, DoneLoadsTheChosenSetAndHides)
{
    // Pairs an option button, given as a member pointer so that it can be applied to each new
    // dialog, with the stem of its sound files.
    struct Case {
        forms::OptionButton SoundDialogForm::*option;
        const char* stem;
    };
    for (const Case& c : {Case{&SoundDialogForm::optRingDing, "ding"}, Case{&SoundDialogForm::optRingDong, "dong"},
                          Case{&SoundDialogForm::optRingXyl, "xylo"}}) {
        TestProgram t;
        SoundDialogForm& d = t.p().SoundDialog;
        EXPECT_TRUE(d.optRingDong.Value()) << "tower bells by default";
        (d.*c.option).SetValue(true);
        d.Show(false);
        d.cmdChooseSound.Click();
        EXPECT_FALSE(d.Visible());
        const FakeSoundControl& sound = *t.platform.soundControl;
        ASSERT_EQ(sound.sounds.size(), 24u);
        for (int i = 1; i <= 12; ++i) {
            const std::string file = t.folder.File(c.stem + std::to_string(i) + ".wav");
            // The sound numbers held by the program count from 1 and the control's list from 0.
            // Handstroke and backstroke load the same file, yet each bell has two separate
            // entries, which makes 24 for 12 bells.
            EXPECT_EQ(sound.sounds.at(static_cast<size_t>(t.p().HandSounds(i) - 1)), file);
            EXPECT_EQ(sound.sounds.at(static_cast<size_t>(t.p().BackSounds(i) - 1)), file);
            EXPECT_NE(t.p().HandSounds(i), t.p().BackSounds(i));
        }
    }
}

}  // namespace
}  // namespace tanvo::test
