/*
 * Drives a text field through the event system and checks its text, the order of its events and
 * its calls into the platform's text input. The fixture builds a field with a label and a hint,
 * plus a button elsewhere, and its listeners write into one log, so order across different events
 * can be compared. Text and keys are queued and then processed by the helpers, so an edit is
 * complete when a helper returns. The last test has no field and checks what the Return key does
 * to the selected button.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITest.h"

namespace {
using namespace engine;
using Key = UIKeyInput::Key;

// Counts starts and stops instead of opening anything, and keeps the clipboard as a plain string
// that a test can fill beforehand.
class FakePlatform : public ITextInputPlatform {
public:
    void StartTextInput(Rect r) override {
        ++starts;
        where = r;
    }
    void StopTextInput() override { ++stops; }
    std::string GetClipboardText() override { return clipboard; }
    void SetClipboardText(std::string_view t) override { clipboard = t; }
    int starts = 0, stops = 0;
    Rect where;
    std::string clipboard;
};

class InputFieldTest : public testing::Test {
protected:
    void SetUp() override {
        // The fixture keeps its own shared reference, so the counters stay readable after a test
        // swaps the platform for null.
        SetTextInputPlatform(platform);
        canvas = uitest::ScreenCanvas();
        Image* box = uitest::ImageBox("TeamName", canvas->transform(), {100, 1000}, {600, 120});
        field = box->gameObject()->AddComponent<InputField>();
        label =
            uitest::Box("Label", box->transform(), {20, 10}, {560, 100})->gameObject()->AddComponent<Text>();
        // The label and the hint lie over the box. With raycasts off, a tap lands on the box that
        // carries the field.
        label->SetRaycastTarget(false);
        field->SetTextComponent(label);
        hint =
            uitest::Box("Hint", box->transform(), {20, 10}, {560, 100})->gameObject()->AddComponent<Text>();
        hint->SetText("Your team");
        hint->SetRaycastTarget(false);
        field->SetPlaceholder(hint);
        uitest::ButtonBox("Elsewhere", canvas->transform(), {100, 200}, {300, 100}, nullptr);
        field->onValueChanged.AddListener([this](const std::string& s) { log.push_back("value:" + s); });
        field->onEndEdit.AddListener([this](const std::string& s) { log.push_back("end:" + s); });
        field->onSubmit.AddListener([this](const std::string& s) { log.push_back("submit:" + s); });
        field->onFocusGained.AddListener([this] { log.push_back("focus"); });
        field->onFocusLost.AddListener([this] { log.push_back("blur"); });
    }
    // The runtime outlives the fixture: end the edit while the listeners' log still exists.
    void TearDown() override {
        if (IsAlive(field)) field->DeactivateInputField();
    }
    // Without a focused field the text is used up with no effect, which several tests rely on.
    static void Type(std::string_view s) {
        EventSystem::current().EnqueueText(s);
        EventSystem::current().ProcessEvents();
    }
    // Sends down and then up, so one call is one whole key press. The second value is down or up,
    // the third marks a repeat.
    static void Press(Key k) {
        EventSystem::current().EnqueueKey({k, true, false});
        EventSystem::current().EnqueueKey({k, false, false});
        EventSystem::current().ProcessEvents();
    }
    std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();
    Canvas* canvas = nullptr;
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> log;
};

TEST_F(InputFieldTest, ATapFocusesTypingEditsAndATapElsewhereEndsTheEdit) {
    Type("ignored");  // nothing has the focus yet
    EXPECT_EQ(field->text(), "");
    ASSERT_TRUE(ui::Press("TeamName"));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(InputField::Focused(), field);
    EXPECT_EQ(platform->starts, 1);
    // The platform gets the rectangle of the field's box, not of the smaller label inside it,
    // which starts at 120 and is 560 wide.
    EXPECT_NEAR(platform->where.x, 100, 0.01f);
    EXPECT_NEAR(platform->where.width, 600, 0.01f);
    Type("Ñandú");
    Type(" FC");
    EXPECT_EQ(label->text(), "Ñandú FC");
    EXPECT_FALSE(hint->enabled());
    // The caret counts characters: the text is 8 characters long but 10 bytes in UTF-8, as Ñ and ú
    // take two each.
    EXPECT_EQ(field->caretPosition(), 8);
    ASSERT_TRUE(ui::Press("Elsewhere"));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(platform->stops, 1);
    // Each run of typed text gives one value event, however many characters it has. The end of the
    // edit is reported before the loss of focus.
    EXPECT_EQ(log,
              (std::vector<std::string>{"focus", "value:Ñandú", "value:Ñandú FC", "end:Ñandú FC", "blur"}));
    Type("x");
    EXPECT_EQ(field->text(), "Ñandú FC");
}

// A limit of 0 means no limit: the cases that use it keep up to five characters.
struct FilterCase {
    const char* name;
    InputField::ContentType type;
    int limit;
    const char* typed;
    const char* expected;
};

class InputFilter : public InputFieldTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(InputFilter, OnlyWhatTheFieldAllowsGoesIn) {
    field->SetContentType(GetParam().type);
    field->SetCharacterLimit(GetParam().limit);
    field->ActivateInputField();
    Type(GetParam().typed);
    EXPECT_EQ(field->text(), GetParam().expected);
}

// Ä, Ö, Ü and ß take eight bytes but count as four characters, so xyz no longer fits. In --4-2 the
// first minus is kept, the second is dropped, and the one after the 4 is no longer leading, which
// leaves -42. The byte c3 needs a continuation byte but meets a bracket, so it goes and the
// bracket stays; e2 82 is a three-byte character cut short and is dropped whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFilter,
    testing::Values(
        FilterCase{"LimitCountsCharactersNotBytes", InputField::ContentType::Standard, 4, "ÄÖÜßxyz", "ÄÖÜß"},
        FilterCase{"DigitsOnly", InputField::ContentType::DigitsOnly, 0, "-12a3.4٣", "1234"},
        FilterCase{"IntegerTakesOneLeadingMinus", InputField::ContentType::IntegerNumber, 0, "--4-2", "-42"},
        FilterCase{"ControlCharactersAndBrokenBytesAreDropped", InputField::ContentType::Standard, 0,
                   "a\nb\tc\x01\xff\xc3(d\xe2\x82", "abc(d"},
        FilterCase{"EmojiIsOneCharacter", InputField::ContentType::Standard, 2, "⚽⚽⚽", "⚽⚽"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, KeysEditByCharacterReturnSubmitsAndEscapeGivesTheTextBack) {
    field->SetText("Old");
    log.clear();
    field->ActivateInputField();
    Type("ü");
    Press(Key::Backspace);  // both bytes of ü
    // The text is Old again here. Home and Delete leave ld, Right steps past the l, and X goes in
    // between.
    Press(Key::Home);
    Press(Key::Delete);
    Press(Key::Right);
    Type("X");
    EXPECT_EQ(field->text(), "lXd");
    Press(Key::End);
    // Left puts the caret between X and d, so Backspace takes the X.
    Press(Key::Left);
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "ld");
    Press(Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(log.back(), "submit:ld");
    EXPECT_EQ(log[log.size() - 3], "end:ld");  // editing ends, then the submit
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);

    field->ActivateInputField();
    Type("zzz");
    // Escape goes back to the text this edit began with, which is ld from the submit above, not
    // the earlier Old.
    Press(Key::Escape);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "ld");
    EXPECT_EQ(log.back(), "blur");
}

TEST_F(InputFieldTest, FocusRemovedByCodeAndPasteThroughTheClipboard) {
    field->SetCharacterLimit(10);
    platform->clipboard = "Pasted\nname that is long";
    field->ActivateInputField();
    EXPECT_TRUE(field->isFocused());
    Press(Key::Paste);
    // The line break is dropped before the limit is applied: Pasted and name make exactly 10
    // characters, so the rest is cut.
    EXPECT_EQ(field->text(), "Pastedname");
    field->DeactivateInputField();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(log, (std::vector<std::string>{"focus", "value:Pastedname", "end:Pastedname", "blur"}));
    Press(Key::Paste);
    Type("more");
    EXPECT_EQ(field->text(), "Pastedname");

    // Without a platform there is nothing to paste and nothing breaks.
    SetTextInputPlatform(nullptr);
    field->SetText("");
    field->ActivateInputField();
    Press(Key::Paste);
    EXPECT_EQ(field->text(), "");
    field->gameObject()->SetActive(false);  // switched off while focused: the edit ends
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, ANonInteractableFieldTakesNoFocus) {
    field->SetInteractable(false);
    ui::Press("TeamName");
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused());
    field->SetInteractable(true);
    ui::Press("TeamName");
    EXPECT_TRUE(field->isFocused());
    field->SetInteractable(false);  // taken away while editing
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(log.back(), "blur");
}

// The click comes with the key going down; no key-up is sent in this test.
TEST(KeysWithoutAField, ReturnSubmitsTheSelectedButton) {
    Canvas* canvas = uitest::ScreenCanvas();
    int clicks = 0;
    Button* ok = uitest::ButtonBox("Ok", canvas->transform(), {100, 100}, {200, 100}, &clicks);
    EventSystem& es = EventSystem::current();
    es.EnqueueKey({Key::Return, true, false});
    es.ProcessEvents();
    EXPECT_EQ(clicks, 0);  // nothing selected
    es.SetSelectedGameObject(ok->gameObject());
    es.EnqueueKey({Key::Return, true, false});
    es.EnqueueKey({Key::Return, true, true});  // a held key repeating is no new press
    es.EnqueueText("ignored");
    es.ProcessEvents();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
