// What the main window does for its input tool windows: the float tool's
// pages and palettes, the ocarina and accordion tools and the virtual
// keyboard post their messages here (WM_USER+200 .. +213, +299, +400,
// +401, +498, +499, +900), and the favourites the float tool shows are
// loaded when the window is made.

#include "frmNvx4Main.h"

#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.ToolWindowMessages.h"
#include "Nvx4.ShellServices.h"

#include <QAction>
#include <QGuiApplication>
#include <QToolButton>

namespace {

// The arrow key of a move button 1 up, 2 down, 3 left, 4 right; 0 else.
uint16_t ArrowKey(intptr_t AButton)
{
    // The leading 0 lets the button number index the table directly, so 3 gives VK_LEFT. AButton
    // comes from a message parameter, hence the range test before the lookup.
    static const uint16_t keys[] = {0, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
    return AButton >= 1 && AButton <= 4 ? keys[AButton] : 0;
}

// Several modifiers may be held at once, so the flags are combined rather than chosen.
TShiftState ShiftStateOf(Qt::KeyboardModifiers AModifiers)
{
    TShiftState shift = 0;
    if (AModifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (AModifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (AModifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    return shift;
}

// The durations of the float tool's buttons 77 .. 85.
const TNvx4Duration ButtonDurations[] = {sd4th, sd2th, sd2thDot, sd1th, sd4thDot, sd8th, sd16th, sd32th, sd8thDot};

// The key of the virtual keyboard's index (table H); 0 outside.
uint16_t VirtualKBKey(intptr_t AIndex)
{
    static const uint16_t fixed[] = {VK_INSERT, VK_HOME,  VK_PRIOR, VK_DELETE, VK_END,    VK_NEXT,
                                     VK_UP,     VK_LEFT,  VK_DOWN,  VK_RIGHT,  VK_RETURN, VK_BACK};
    static const uint16_t marks[] = {189, 187, 219, 221, 220, 186, 222, 188, 190, 191, 192, VK_TAB};
    if (AIndex >= 0 && AIndex <= 11)
        return static_cast<uint16_t>(0x70 + AIndex);
    if (AIndex >= 12 && AIndex <= 23)
        return fixed[AIndex - 12];
    // Index 24 gives '1' and 32 gives '9'. Zero needs its own test because it follows 9 in the
    // index order but precedes 1 in the character codes.
    if (AIndex >= 24 && AIndex <= 32)
        return static_cast<uint16_t>('1' + AIndex - 24);
    if (AIndex == 33)
        return '0';
    if (AIndex >= 34 && AIndex <= 59)
        return static_cast<uint16_t>('A' + AIndex - 34);
    if (AIndex >= 60 && AIndex <= 71)
        return marks[AIndex - 60];
    return 0;
}

} // namespace

// FEditor must exist by now. Both sets of favourites are initialised before the shell creates the
// tool windows.
void TFormNvx4Main::ToolWindows_Create()
{
    TNvx4Favorites& favorites = FEditor->GetFavorites();
    favorites.FavoriteKey_Init(true);
    favorites.FavoriteDrumPitch_Init(true);
    ShellServices().ToolWindows_Create(*this);
}

// Returns false when there is no float tool to toggle, and leaves the menu item alone in that
// case.
bool TFormNvx4Main::ToggleFloatTool()
{
    INvx4ShellServices& services = ShellServices();
    if (!services.FloatTool_Exists())
        return false;
    services.FloatTool_SetVisible(!services.FloatTool_IsVisible());
    // The tick is read back from the service after the change, so it shows the state the tool
    // really has.
    if (QAction* item = GetAction(QStringLiteral("mnuFloatTool")))
        item->setChecked(services.FloatTool_IsVisible());
    return true;
}

// For the menu item, 0 means the first tool and any other number the second, while the service
// receives AWindow unchanged.
void TFormNvx4Main::ToggleToolWindow(int32_t AWindow)
{
    INvx4ShellServices& services = ShellServices();
    services.ToolWindow_SetVisible(AWindow, !services.ToolWindow_IsVisible(AWindow));
    const QString name = AWindow == 0 ? QStringLiteral("mnuTaoDiTool") : QStringLiteral("mnuShouFengQinTool");
    if (QAction* item = GetAction(name))
        item->setChecked(services.ToolWindow_IsVisible(AWindow));
}

// Key 0 means no key, so the results of ArrowKey and VirtualKBKey can be passed in without a test
// by the caller.
void TFormNvx4Main::FeedKey(uint16_t AKey, TShiftState AShift)
{
    if (AKey != 0 && FEditor)
        FEditor->MySendKey(AKey, AShift);
}

void TFormNvx4Main::AddTaoDiCharts(intptr_t ALParam)
{
    // The style sits in the low byte and the finger above it: 515 gives style 3 and finger 2. Both
    // are checked against their enum ranges before the casts, because the number comes straight
    // from a message.
    const intptr_t style = ALParam % 256;
    const intptr_t finger = ALParam / 256;
    if (style >= tds12Holes && style <= tds6Holes && finger >= tdfAuto && finger <= tdfG4)
        FEditor->Operation_TaoDi_Add_FromSelection_Auto(static_cast<TNvx4TaoDiStyle>(style),
                                                        static_cast<TNvx4TaoDiFinger>(finger));
}

void TFormNvx4Main::FloatToolToggleDVGroup()
{
    QWidget* button = ShellServices().FloatTool_GetButton(QStringLiteral("sbtnToggleDVGroup"));
    if (DVGroupButton_ShowsDurationMenu())
        CreateAndPopupMenuForSetDuration_FromButton(button);
    else
        CreateAndPopupMenuForSetDVGroup_FromButton(button);
}

void TFormNvx4Main::FloatToolStandardButton(int32_t ATag)
{
    // The modifiers are asked from the keyboard because the message brings only the tag. The mask
    // drops other flags, such as the keypad one, which would otherwise defeat the NoModifier test
    // below.
    const Qt::KeyboardModifiers modifiers =
        QGuiApplication::queryKeyboardModifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    TrecNvx4Pitch pitch;
    // Tags 0 .. 20 form three rows of seven, and the sixties and seventies are rows 3 and 4. Tags
    // such as 59 give a row beyond the octave table (59 / 7 = 8), so the row may be used only
    // after the range test that follows.
    const int32_t row = ATag >= 70 ? 4 : ATag >= 60 ? 3 : ATag / 7;
    if ((ATag >= 0 && ATag <= 20) || (ATag >= 60 && ATag <= 66) || (ATag >= 70 && ATag <= 76)) {
        static const int octaves[] = {-1, 0, 1, -2, 2};
        // Tag 9 is row 1, digit 9 % 7 + 1 = 3, octave 0. Tag 63 is row 3, digit 4, octave -2.
        const int32_t digit = (ATag >= 60 ? ATag % 10 : ATag % 7) + 1;
        pitch.Initialize_ToNormalPitch(digit, octaves[row], (modifiers & Qt::ShiftModifier) ? 1 : 0);
        return InsertOrChangePitch_FromToolButton(pitch, modifiers, true);
    }
    // Only the pitch buttons above accept a held modifier; with one down, every other button does
    // nothing.
    if (modifiers != Qt::NoModifier)
        return;
    // A rest or a drum pitch is inserted directly, while most other tags replay a keystroke, so
    // the button and the key share the editor's key handling.
    switch (ATag) {
    case 21: pitch.Initialize_ToRest(); return InsertOrChangePitch_FromToolButton(pitch, modifiers, false);
    case 22:
        pitch.Initialize_ToDrumPitch(TrecNvx4DrumPitch::CrossChar(), true);
        return InsertOrChangePitch_FromToolButton(pitch, modifiers, false);
    case 25: return FloatToolToggleDVGroup();
    case 26: return FeedKey(220, 0);
    case 28: return FeedKey(189, 0);
    case 29: return FeedKey('3', ssShift);
    case 30: return FeedKey(189, ssShift);
    case 31: return FeedKey(190, 0);
    case 37: return FeedKey(VK_BACK, 0);
    case 40: return FeedKey(0x73, 0);
    default: break;
    }
    // Tag 81, for example, takes entry 4, sd4thDot. Tags that match neither the switch nor this
    // range are ignored.
    if (ATag >= 77 && ATag <= 85)
        FEditor->Operation_ChangeNote_SetDuration_CaretOrSelection(ButtonDurations[ATag - 77]);
}

// Returns true for each message it knows, even if the mode or the parameters made it do nothing.
// False means that the editor or window is not ready, or that the message belongs elsewhere.
bool TFormNvx4Main::OnMyMsg_ToolWindows(uint32_t AMsg, intptr_t AWParam, intptr_t ALParam)
{
    if (!FEditor || !FbCreated)
        return false;
    INvx4ShellServices& services = ShellServices();
    TNvx4Favorites& favorites = FEditor->GetFavorites();
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    const TNvx4EditMode mode = GetEditMode();
    switch (AMsg) {
    case WM_FLOATTOOL_PAGECHANGE:
        // The range is checked before the cast, since modes index tables elsewhere.
        if (AWParam >= emStandard && AWParam <= emLayout)
            Operation_SetEditMode(static_cast<TNvx4EditMode>(AWParam));
        return true;
    case WM_FLOATTOOL_NONNOTEBUTTON:
    case WM_FLOATTOOL_NOTEBUTTONDOWN:
        if (mode == emStandard)
            FloatToolStandardButton(static_cast<int32_t>(AWParam));
        return true;
    // Unlike the button press, the release is not tied to a mode, so it still gets through if the
    // mode changed in between.
    case WM_FLOATTOOL_NOTEBUTTONUP: FEditor->NotePreview_AllNotesOff(false); return true;
    case WM_FLOATTOOL_EXTENDCHANGE: {
        if (mode != emExtend || !services.FloatTool_Exists() || !model)
            return true;
        MySetFocus();
        // 5 is not a direction but the favourites command; there, ALParam 5 switches the button
        // size and other values go to the favourites.
        if (AWParam == 5) {
            if (ALParam == 5)
                services.FloatTool_ToggleSmallSizeButton(true);
            else
                favorites.FavoriteKey_RunCommand(static_cast<int32_t>(ALParam), model);
            return true;
        }
        uint16_t key = ArrowKey(AWParam);
        if (key == 0 || model->Highlight_IsEmpty())
            return true;
        // For a highlight that is not an attached symbol, the modifiers really held go along with
        // the arrow. For an attached one they are built from the tool's choices below.
        if (!model->Highlight_IsAttach())
            return FeedKey(key, ShiftStateOf(QGuiApplication::queryKeyboardModifiers())), true;
        TShiftState shift = services.FloatTool_GetChoice(QStringLiteral("rdgFineOrBigger_Extend")) == 1 ? ssShift : 0;
        // With the second choice on, line symbols take Ctrl and others take Alt, but only
        // vertically. For a symbol that is not a line, button 1 sends VK_UP with Alt, while button
        // 3 sets the key to 0 and FeedKey drops it.
        if (services.FloatTool_GetChoice(QStringLiteral("rdgPositionOrSize_Extend")) == 1) {
            bool bVert = false;
            if (TNvx4SimpleBuffer::Attachments_IsLineSymbol(model->Attach_GetSymbol(model->Highlight_GetAttachIndex()),
                                                             bVert))
                shift |= ssCtrl;
            else if (key == VK_UP || key == VK_DOWN)
                shift |= ssAlt;
            else
                key = 0;
        }
        FeedKey(key, shift);
        return true;
    }
    case WM_FLOATTOOL_PAGEMOVE:
        if (mode == emPage && model && model->Highlight_IsPage())
            FeedKey(ArrowKey(AWParam),
                    services.FloatTool_GetChoice(QStringLiteral("rdgFineOrBigger_Page")) == 1 ? ssShift : 0);
        return true;
    case WM_FLOATTOOL_LAYOUTMOVE:
        if (mode == emLayout && model && model->Highlight_IsAttach()) {
            MySetFocus();
            TShiftState shift = services.FloatTool_GetChoice(QStringLiteral("rdgFineOrBigger_Layout")) == 1 ? ssShift : 0;
            // Here Ctrl is added for any attached symbol, without the line test of the extend
            // page.
            if (services.FloatTool_GetChoice(QStringLiteral("rdgPositionOrSize_Layout")) == 1)
                shift |= ssCtrl;
            FeedKey(ArrowKey(AWParam), shift);
        }
        return true;
    case WM_FLOATTOOL_DRUMPITCHCOMMAND:
        if (mode == emStandard && services.FloatTool_Exists()) {
            MySetFocus();
            if (ALParam == 5)
                services.FloatTool_ToggleSmallSizeButton(false);
            else
                favorites.FavoriteDrumPitch_RunCommand(static_cast<int32_t>(ALParam), model);
        }
        return true;
    case WM_FLOATTOOL_STANDARDMOVE:
        // Tags 87 .. 90 less 86 become directions 1 .. 4, so 89 sends VK_LEFT.
        if (mode == emStandard && AWParam >= 87 && AWParam <= 90) {
            MySetFocus();
            FeedKey(ArrowKey(AWParam - 86), 0);
        }
        return true;
    case WM_FLOATTOOL_CORESYMBOL:
        // Only the low 16 bits count, so one message carries one UTF-16 unit.
        FEditor->Operation_AddExtendSymbol_Highlight(static_cast<char16_t>(ALParam & 0xFFFF));
        return true;
    case WM_FLOATTOOL_TEXTFONTCHAR:
        // Indexes 0 .. 93 become the characters 33 .. 126, that is '!' to '~'. AWParam chooses
        // between the two fonts.
        if (ALParam >= 0 && ALParam <= 93)
            FEditor->Operation_AddTextFontChar_Highlight(QChar(char16_t(ALParam + 33)),
                                                        AWParam == 0 ? fuAttachText3 : fuAttachText4);
        return true;
    case WM_FLOATTOOL_FAVORITEKEY:
        if (!favorites.FavoriteKey_ItemIsEmpty(static_cast<int32_t>(ALParam)))
            FEditor->Operation_AddAttachmentsItem_Highlight(
                favorites.FavoriteKey_GetABCTextFromItemIndex(static_cast<int32_t>(ALParam)));
        return true;
    case WM_FLOATTOOL_FAVORITEDRUMPITCH: {
        const TrecFavoriteDrumPitchItem item = favorites.FavoriteDrumPitch_GetItem(static_cast<int32_t>(ALParam));
        if (mode == emStandard && ALParam >= 0 && ALParam < FavoriteItemCount && !item.IsInvalid()) {
            TrecNvx4Pitch pitch;
            pitch.Initialize_ToDrumPitch(item.DrumPitch.DrumChar, item.DrumPitch.bUseCoreFont);
            InsertOrChangePitch_FromToolButton(pitch, Qt::NoModifier, false);
        }
        return true;
    }
    case WM_FLOATTOOL_HIDE:
        // Only the menu tick follows here; the tool's visibility is not set again.
        if (QAction* item = GetAction(QStringLiteral("mnuFloatTool")))
            item->setChecked(false);
        return true;
    case WM_TAODI_BUTTON: {
        static const TNvx4InlineChangeAction actions[] = {aticaSizeXY_Enlarge_Small, aticaSizeXY_Narrow_Small,
                                                          aticaMoveUp_Small,         aticaMoveDown_Small,
                                                          aticaRotate180,            aticaMirror};
        // 0 adds, 1 deletes, and 2 .. 7 index the actions less two, so 4 is aticaMoveUp_Small.
        // Keep the table in the order of the buttons.
        if (AWParam == 0)
            AddTaoDiCharts(ALParam);
        else if (AWParam == 1)
            FEditor->Operation_TaoDi_Delete_FromSelection();
        else if (AWParam >= 2 && AWParam <= 7)
            FEditor->Operation_TaoDi_Change_FromSelection(actions[AWParam - 2]);
        return true;
    }
    case WM_TAODI_COLOR: FEditor->Operation_TaoDi_Color_FromSelection(static_cast<TGPColor>(ALParam)); return true;
    case WM_TAODI_HIDE:
    case WM_SHOUFENGQIN_HIDE:
        if (QAction* item = GetAction(AMsg == WM_TAODI_HIDE ? QStringLiteral("mnuTaoDiTool")
                                                            : QStringLiteral("mnuShouFengQinTool")))
            item->setChecked(false);
        return true;
    // An index outside the table yields key 0, which FeedKey ignores. The low three bits of
    // ALParam are taken as the shift state as they are.
    case WM_VIRTUALKB_ITEM: FeedKey(VirtualKBKey(AWParam & 0xFF), static_cast<TShiftState>(ALParam & 7)); return true;
    default: return false;
    }
}
