/*
 * Compiles a short secondary voice from its texts and turns it into bounds and paths for a symbol.
 * The record holds both the value and the compiled voice, and the methods that replace the value
 * free that voice first, so that an old voice is not taken for the new texts. Bounds and paths
 * both go through GetPathes, which compiles again and applies the record's transform, while the
 * symbol lookups reuse the voice at hand. A new alignment table has a shorter way: the existing
 * voice is laid out again, and a full update follows only if that fails.
 */
#include "Nvx4.Symbol.AttachBranch.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>
#include <utility>

namespace {

// Chord pitches follow a branch's forced sub style too: while alive, the
// document's chord style stands in for it (restored on every path).
class TForcedChordSubStyle {
public:
    // The reference is bound before the saved copy is read through it, which depends on the
    // members being declared in this order. Without bForce the destructor merely writes the same
    // style back.
    TForcedChordSubStyle(bool bForce, TNvx4NoteSubStyle AStyle)
        : FChordSubStyle(GetDocOptions().Param_Chord.NoteSubStyle), FSaved(FChordSubStyle)
    {
        if (bForce)
            FChordSubStyle = AStyle;
    }
    ~TForcedChordSubStyle() { FChordSubStyle = FSaved; }
    // A copy would write the saved style back a second time, possibly after someone else had set a
    // new one.
    TForcedChordSubStyle(const TForcedChordSubStyle&) = delete;
    TForcedChordSubStyle& operator=(const TForcedChordSubStyle&) = delete;

private:
    TNvx4NoteSubStyle& FChordSubStyle;
    TNvx4NoteSubStyle FSaved;
};

} // namespace

// ===========================================================================
// The branch record
// ===========================================================================

TrecNvx4SymbolAttachBranch::TrecNvx4SymbolAttachBranch(const TrecNvx4SymbolAttachBranchValue& AValue)
    : TrecNvx4SymbolAttachBranchValue(AValue)
{
}

// Only the value part goes to the base, so FDataPtr starts out null and the first request
// compiles.
TrecNvx4SymbolAttachBranch::TrecNvx4SymbolAttachBranch(const TrecNvx4SymbolAttachBranch& AOther)
    : TrecNvx4SymbolAttachBranchValue(AOther)
{
}

TrecNvx4SymbolAttachBranch& TrecNvx4SymbolAttachBranch::operator=(const TrecNvx4SymbolAttachBranch& AOther)
{
    // Without this test an assignment to itself would throw away the compiled voice.
    if (this != &AOther) {
        FreeDataPtr();
        TrecNvx4SymbolAttachBranchValue::operator=(AOther);
    }
    return *this;
}

TrecNvx4SymbolAttachBranch::TrecNvx4SymbolAttachBranch(TrecNvx4SymbolAttachBranch&&) noexcept = default;
TrecNvx4SymbolAttachBranch& TrecNvx4SymbolAttachBranch::operator=(TrecNvx4SymbolAttachBranch&&) noexcept = default;
TrecNvx4SymbolAttachBranch::~TrecNvx4SymbolAttachBranch() = default;

void TrecNvx4SymbolAttachBranch::SetToDefault()
{
    FreeDataPtr();
    TrecNvx4SymbolAttachBranchValue::SetToDefault();
}

bool TrecNvx4SymbolAttachBranch::Initialize(const QString& AABCText_Voice, const QString& AABCText_Lyrics,
                                            TNvx4NoteSubStyle ANoteSubStyle, float AScale)
{
    FreeDataPtr();
    return TrecNvx4SymbolAttachBranchValue::Initialize(AABCText_Voice, AABCText_Lyrics, ANoteSubStyle, AScale);
}

void TrecNvx4SymbolAttachBranch::BuildData()
{
    // Freed before the test for empty text, so that an emptied text leaves no voice behind.
    // Pointers handed out by GetDataPtr or GetBasicSymbol before this call are dead afterwards.
    FreeDataPtr();
    if (GetABCText_Voice().isEmpty())
        return;
    auto data = std::make_unique<TrecNvx4AttachBranchData>();
    // The settings are copied in before the texts are compiled, so that the build can see them.
    // The voice holds its own copies: a later change of a field in the record reaches it only
    // through another build.
    data->bAutoAlign = bAutoAlign;
    data->AutoAlignInfo = AutoAlignInfo;
    data->bForceUseSubStyle = bForceUseSubStyle;
    data->SubStyleToForceUse = SubStyleToForceUse;
    data->InitMeter = InitMeter;
    data->InitBeatPos_8thCount = InitBeatPos_8thCount;
    data->PlayMode = PlayMode;
    data->recPassIndex = recPassIndex;
    data->bHide = bHide;
    data->FontUsageForLyric = FontUsageForLyric;
    data->BuildFromABCText(GetABCText_Voice(), GetABCText_Lyrics());
    // Stored only once the build is through, so an exception on the way leaves no half-built
    // voice.
    FDataPtr = std::move(data);
}

TrecNvx4AttachBranchData* TrecNvx4SymbolAttachBranch::GetDataPtr(bool bForceUpdateData)
{
    // The record keeps ownership of what is returned. Without bForceUpdateData a voice compiled
    // before a field was changed comes back as it is.
    if (!FDataPtr || bForceUpdateData)
        BuildData();
    return FDataPtr.get();
}

void TrecNvx4SymbolAttachBranch::UpdateAutoAlignInfo(const TrecNvx4AttachBranchAutoAlignInfo& APAutoAlignInfo)
{
    AutoAlignInfo = APAutoAlignInfo;
    BuildData();
}

bool TrecNvx4SymbolAttachBranch::TakeAutoAlignInfoIntoVoice(const TrecNvx4AttachBranchAutoAlignInfo& AInfo)
{
    // Stored even when the answer is false, because the caller then compiles again and that build
    // takes the table from the record.
    AutoAlignInfo = AInfo;
    if (!FDataPtr)
        return false;
    const TForcedChordSubStyle chordStyle(bForceUseSubStyle, SubStyleToForceUse);
    return FDataPtr->LayOutAgainForAutoAlignInfo(AInfo);
}

IGPMatrix TrecNvx4SymbolAttachBranch::TransformMatrix() const { return TGPMatrix::FromQTransform(Transform.GetMatrix()); }

TGPRectF TrecNvx4SymbolAttachBranch::GetBoundsOfCompiledVoice() const
{
    // Applies the same transform as GetPathes, so a voice laid out again gets its bounds in the
    // same coordinates as a freshly compiled one.
    return FDataPtr ? TQkGDIPlusPath::GetNewBoundsAfterTransform(FDataPtr->LineInfo.Bounds.Layout, TransformMatrix())
                    : TGPRectF();
}

TNvx4Symbol* TrecNvx4SymbolAttachBranch::GetBasicSymbol(int32_t ABasicIndex)
{
    const TrecNvx4AttachBranchData* data = GetDataPtr(false);
    return data ? data->Basic_GetSymbol(ABasicIndex) : nullptr;
}

TGPPointF TrecNvx4SymbolAttachBranch::GetBasicSymbolRefPt(int32_t ABasicIndex)
{
    const TrecNvx4AttachBranchData* data = GetDataPtr(false);
    return data ? data->Basic_GetSymbolPos(ABasicIndex) : TGPPointF();
}

int32_t TrecNvx4SymbolAttachBranch::GetBasicSymbolCount_WithRightline()
{
    const TrecNvx4AttachBranchData* data = GetDataPtr(false);
    return data ? data->Basic_GetSymbolCount_WithRightline() : 0;
}

bool TrecNvx4SymbolAttachBranch::Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(
    int32_t AIndexWithRightline, TrecNvx4AttachBranchSymbolPos& ANormalIndexAndRightlineIndex)
{
    // Reset first, so that the caller never reads an old position when there is no voice.
    ANormalIndexAndRightlineIndex = TrecNvx4AttachBranchSymbolPos();
    const TrecNvx4AttachBranchData* data = GetDataPtr(false);
    return data && data->Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(AIndexWithRightline,
                                                                                     ANormalIndexAndRightlineIndex);
}

float TrecNvx4SymbolAttachBranch::GetBasicSymbolBoundsRight_FromNormalIndexAndRightlineIndex(
    const TrecNvx4AttachBranchSymbolPos& ASymbolPos)
{
    const TNvx4Symbol* symbol = GetBasicSymbol(ASymbolPos.NormalIndex);
    if (!symbol)
        return 0;
    const auto* note = Symbol_As<TNvx4SymbolNote>(symbol);
    // GetBoundsWithPos already includes the symbol's position. The two returns below start from
    // rectangles relative to the note and have to add its x themselves.
    if (!note || note->GetRightlineCount() == 0)
        return symbol->GetBoundsWithPos().GetRight();
    if (ASymbolPos.RightlineIndex <= 0)
        return note->GetBasicBounds().GetRight() + note->GetPos().X;
    // A position past the note's last right line stands at that line.
    const int32_t line = std::min(ASymbolPos.RightlineIndex, note->GetRightlineCount()) - 1;
    // Positions count right lines from 1, the rectangles from 0: with 3 lines, index 2 reads
    // rectangle 1, and index 5 is cut to 3 and reads rectangle 2.
    return note->GetRightlineRect(line).GetRight() + note->GetPos().X;
}

TNvx4SymbolPathes TrecNvx4SymbolAttachBranch::GetPathes(TGPRectF& Bounds, bool bOnlyCalc)
{
    Bounds = TGPRectF();
    // The voice is built and drawn with the chord pitches in the forced style.
    const TForcedChordSubStyle chordStyle(bForceUseSubStyle, SubStyleToForceUse);
    // Forced, so that changed fields and the chord style set above take effect. The guard lives
    // until the return and so covers the call of the voice's GetPathes too.
    TrecNvx4AttachBranchData* data = GetDataPtr(true);
    if (!data)
        return {};
    TGPRectF dataBounds;
    TNvx4SymbolPathes pathes = data->GetPathes(dataBounds, bOnlyCalc);
    const IGPMatrix matrix = TransformMatrix();
    Bounds = TQkGDIPlusPath::GetNewBoundsAfterTransform(dataBounds, matrix);
    // When only the bounds are wanted the returned paths stay untransformed and are not meant for
    // drawing.
    if (!bOnlyCalc)
        SymbolPathes_Transform(pathes, matrix);
    return pathes;
}

TGPRectF TrecNvx4SymbolAttachBranch::GetBounds()
{
    TGPRectF bounds;
    // Leaves the freshly compiled voice in the record, where TakeAutoAlignInfoIntoVoice can pick
    // it up later.
    GetPathes(bounds, true);
    return bounds;
}

TGPRectF TrecNvx4SymbolAttachBranch::GetBoundsOfAfterZip()
{
    SetToZipStyle();
    return GetBounds();
}

// ===========================================================================
// The branch symbol
// ===========================================================================

TNvx4SymbolAttachBranch::TNvx4SymbolAttachBranch(const TrecNvx4SymbolAttachBranch* APRec) { Create(APRec); }

TNvx4SymbolAttachBranch::TNvx4SymbolAttachBranch(TrecNvx4SymbolAttachBranch&& ARec)
    : TNvx4SymbolOf(std::move(ARec))
{
    // The base already holds the moved record, so no other one is passed in.
    Create(nullptr);
}

TNvx4SymbolAttachBranch::TNvx4SymbolAttachBranch(const QString& ABCText_Voice, const QString& ABCText_Lyrics)
{
    // The record is filled before Create, which gets no record to copy from.
    SymbolRec.Initialize(ABC_LineBreaksToBlanks(ABCText_Voice), ABC_LineBreaksToBlanks(ABCText_Lyrics), nssNormal,
                         1.0f);
    Create(nullptr);
    bWithinAttachBranch = true;
    bWithinAttachBranchAndForceSubStyle = true;
}

TNvx4SymbolAttachBranch::~TNvx4SymbolAttachBranch() = default;

float TNvx4SymbolAttachBranch::GetCursorX_FromEditPos(int32_t ASymbolPos_WithRightline)
{
    if (ASymbolPos_WithRightline < 0)
        return GetBoundsWithPos().X;
    TrecNvx4AttachBranchSymbolPos pos;
    // The answer is not needed: without a voice the position names no symbol, its right edge
    // counts as 0, and the cursor lands on the branch's own x.
    SymbolRec.Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(ASymbolPos_WithRightline, pos);
    return SymbolRec.GetBasicSymbolBoundsRight_FromNormalIndexAndRightlineIndex(pos) + GetPos().X;
}

void TNvx4SymbolAttachBranch::UpdateWithAutoAlignInfo(const TrecNvx4AttachBranchAutoAlignInfo& AInfo)
{
    // The first way takes the bounds from the voice just laid out. Update(true) instead reaches
    // CalcBounds, which compiles the voice again.
    if (SymbolRec.TakeAutoAlignInfoIntoVoice(AInfo))
        UpdateToBounds(SymbolRec.GetBoundsOfCompiledVoice());
    else
        Update(true);
}

void TNvx4SymbolAttachBranch::CalcBounds(TGPRectF& ABounds) { ABounds = SymbolRec.GetBounds(); }

void TNvx4SymbolAttachBranch::CreateElements()
{
    TGPRectF bounds;
    // Compiles once more from the value, so an alignment table has to be in the record and not
    // just in the voice laid out with it. The bounds are dropped here, since CalcBounds supplies
    // them.
    AddElementsFromSymbolPathes(SymbolRec.GetPathes(bounds, false));
}

bool TNvx4SymbolAttachBranch::RecordHasOwnHided(bool& bHided) const
{
    bHided = SymbolRec.bHide;
    return true;
}

bool AttachBranch_ABCTextHasSymbols(const QString& AABCText)
{
    // Built without a record's settings or lyrics, since only the symbol count matters; the voice
    // is gone on return.
    TrecNvx4AttachBranchData data;
    data.BuildFromABCText(AABCText, QString());
    return data.Basic_GetCount() > 0;
}
