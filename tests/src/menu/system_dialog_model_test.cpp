/*
 * Runs the dialog model as the system UI host and checks both ends of a dialog. Each test shows a
 * box or keyboard through the calls the game makes, answers it on the model, and then releases the
 * completions before reading what the game gets back.
 */
#include "src/menu/system_dialog_model.h"

#include <gtest/gtest.h>

#include "core/system/system_dialogs.h"
#include "rex/input/input_types.h"
#include "tests/core/system/system_fixture.h"

namespace qf::test {
namespace {

namespace in = rex::input;

class SystemDialogModelTest : public SystemTest {
 protected:
  SystemDialogModelTest() { xam::SetSystemUiHost(&model); }
  // The destructor body runs before members are destroyed, so the host pointer is cleared while
  // the model still exists.
  ~SystemDialogModelTest() override { xam::SetSystemUiHost(nullptr); }
  // Lays out a begin and end address pair over 4-byte string pointers. Three captions put the end
  // at entries + 12, and the 16 bytes allocated hold four at most.
  uint32_t Captions(std::initializer_list<std::u16string_view> captions) {
    uint32_t entries = Alloc(16);
    uint32_t i = 0;
    for (auto c : captions) image().U32(entries + 4 * i++, WideText(c));
    uint32_t list = Alloc(8);
    image().Words(list, {entries, entries + 4 * i});
    return list;
  }
  SystemDialogModel model;
};

TEST_F(SystemDialogModelTest, PadAnswersTheBoxAndTheGameReadsTheButton) {
  ASSERT_EQ(ShowMessageBox(g(), WideText(u"Save"), WideText(u"Overwrite?"),
                           Captions({u"Yes", u"No", u"Back"}), 0, 0),
            1u);
  ASSERT_TRUE(model.open());
  model.OnPadButtons(in::kDpadLeft);  // already first
  model.OnPadButtons(in::kDpadRight);
  model.OnPadButtons(in::kDpadRight);
  model.OnPadButtons(in::kDpadRight);  // already last
  model.OnPadButtons(in::kButtonA);
  EXPECT_FALSE(model.open());
  xam::ReleaseCompletions();
  // The closed notification reaches the pump; the system UI byte is what the game waits on.
  EXPECT_EQ(IsMessageBoxDone(g()), 1u);
  // Focus went 0, 0, 1, 2, 2, so A answers with the third caption.
  EXPECT_EQ(GetMessageBoxButton(g()), 2u);
}

TEST_F(SystemDialogModelTest, CancelAndFocusClamp) {
  ASSERT_EQ(ShowMessageBox(g(), WideText(u"T"), WideText(u"M"), Captions({u"OK"}), 5, 0), 1u);
  // Focus 5 was asked for with one button, so it lands on 0.
  model.WithFront([](SystemDialogModel::Dialog& d) {
    EXPECT_EQ(std::get<SystemDialogModel::Box>(d).focus, 0u);
  });
  model.OnPadButtons(in::kButtonB);
  xam::ReleaseCompletions();
  EXPECT_EQ(HasMessageBoxFailed(g()), 1u);
  EXPECT_EQ(HasMessageBoxResult(g()), 0u);
}

TEST_F(SystemDialogModelTest, KeyboardAnswersItsEditedText) {
  uint32_t buffer = Alloc(40);
  ASSERT_EQ(ShowKeyboard(g(), buffer, 17, WideText(u"Kit"), 0, 0, 0, 1), 1u);
  model.WithFront([](SystemDialogModel::Dialog& d) {
    auto& k = std::get<SystemDialogModel::Keyboard>(d);
    EXPECT_EQ(k.text, "Kit");
    // The two UTF-8 bytes C3 A9 reach the guest buffer as the single UTF-16 unit 00E9.
    k.text = "Kitsun\xC3\xA9";
  });
  model.Confirm();
  xam::ReleaseCompletions();
  EXPECT_EQ(IsKeyboardDone(g()), 1u);
  EXPECT_EQ(xam::ReadGuestWideText(g(), buffer), u"Kitsun\u00E9");

  ASSERT_EQ(ShowKeyboard(g(), buffer, 17, 0, 0, 0, 0, 1), 1u);
  model.CancelAll();
  xam::ReleaseCompletions();
  EXPECT_EQ(HasKeyboardFailed(g()), 1u);
}

}  // namespace
}  // namespace qf::test
