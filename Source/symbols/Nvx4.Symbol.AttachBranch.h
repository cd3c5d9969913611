#pragma once
// The attached branch as a symbol of the score: a short secondary voice hung
// on one note of the main voice, drawn near it (usually smaller) from its
// own voice and lyric texts, and optionally played.
//
// The branch record is the value the .Attachments section stores plus the
// compiled voice (TrecNvx4AttachBranchData) that it builds from its texts on
// demand. Every update and every bounds computation of the symbol compiles
// the voice again and lays it out, but for the alignment table the layout
// hands in, which only lays out again the voice compiled last; drawing uses
// the elements of the last update. The record owns its compiled voice alone: a copy takes the value
// and builds its own voice when asked, so that no two records ever free the
// same symbols.
//
// The model makes branch symbols from the records it reads; the constructor
// from two texts makes the temporary branches of the editing commands
// (previews, layout commands).

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.SymbolAttachBranchRecord.h"
#include "Nvx4.Symbol.AttachBranchData.h"
#include "Nvx4.Symbol.Common.h"

#include <QString>

#include <cstdint>
#include <memory>

struct TrecNvx4SymbolAttachBranch : TrecNvx4SymbolAttachBranchValue {
    TrecNvx4SymbolAttachBranch() = default;
    // The value, without compiled voice yet.
    explicit TrecNvx4SymbolAttachBranch(const TrecNvx4SymbolAttachBranchValue& AValue);
    // A copy takes the value only and compiles its own voice when asked.
    TrecNvx4SymbolAttachBranch(const TrecNvx4SymbolAttachBranch& AOther);
    TrecNvx4SymbolAttachBranch& operator=(const TrecNvx4SymbolAttachBranch& AOther);
    // A move takes the compiled voice along.
    TrecNvx4SymbolAttachBranch(TrecNvx4SymbolAttachBranch&&) noexcept;
    TrecNvx4SymbolAttachBranch& operator=(TrecNvx4SymbolAttachBranch&&) noexcept;
    ~TrecNvx4SymbolAttachBranch();

    // The value's defaults; a compiled voice is freed.
    void SetToDefault();
    // The value's Initialize; a compiled voice is freed. false when a text had to be cut.
    bool Initialize(const QString& AABCText_Voice, const QString& AABCText_Lyrics, TNvx4NoteSubStyle ANoteSubStyle,
                    float AScale);

    // ---- the compiled voice ----
    // The compiled voice, compiled first when there is none or
    // bForceUpdateData is set; nullptr for an empty voice text. A voice
    // without basic symbols gives an empty data.
    TrecNvx4AttachBranchData* GetDataPtr(bool bForceUpdateData);
    // The voice compiled last, as it is (nullptr when there is none).
    const TrecNvx4AttachBranchData* PeekDataPtr() const { return FDataPtr.get(); }
    // Frees the compiled voice (its symbols and buffers).
    void FreeDataPtr() { FDataPtr.reset(); }
    void MyDispose() { FreeDataPtr(); }
    // Takes the alignment table and compiles the voice again.
    void UpdateAutoAlignInfo(const TrecNvx4AttachBranchAutoAlignInfo& APAutoAlignInfo);
    // Takes the alignment table and lays the voice compiled last out again
    // with it, when that voice allows
    // (TrecNvx4AttachBranchData::LayOutAgainForAutoAlignInfo); false, the
    // table taken and the voice as it was, otherwise. The voice must have
    // been compiled from the value as it is.
    bool TakeAutoAlignInfoIntoVoice(const TrecNvx4AttachBranchAutoAlignInfo& AInfo);
    // GetBounds of the voice compiled last, without compiling it; empty
    // without one.
    TGPRectF GetBoundsOfCompiledVoice() const;

    // ---- the voice's symbols (the voice compiled when there is none) ----
    // nullptr out of range.
    TNvx4Symbol* GetBasicSymbol(int32_t ABasicIndex);
    // Where the symbol stands inside the branch; (0, 0) when there is none.
    TGPPointF GetBasicSymbolRefPt(int32_t ABasicIndex);
    // The number of edit positions; 0 without a voice.
    int32_t GetBasicSymbolCount_WithRightline();
    // The voice's mapping of an edit position; (-1, 0) without a voice.
    bool Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(
        int32_t AIndexWithRightline, TrecNvx4AttachBranchSymbolPos& ANormalIndexAndRightlineIndex);
    // x of the right edge of an edit position inside the branch: for a note
    // with right lines the right edge of right line RightlineIndex - 1 (the
    // last one past its count), or of its digits for RightlineIndex 0; for
    // any other symbol the right edge of its bounds; 0 without a symbol.
    float GetBasicSymbolBoundsRight_FromNormalIndexAndRightlineIndex(const TrecNvx4AttachBranchSymbolPos& ASymbolPos);

    // ---- drawing ----
    // The drawn branch: the voice compiled again (with the document's chord
    // sub style set to the forced one meanwhile, restored on every path),
    // Bounds its layout bounds after Transform and, unless bOnlyCalc, its
    // paths transformed the same way. Empty bounds and no paths without a voice.
    TNvx4SymbolPathes GetPathes(TGPRectF& Bounds, bool bOnlyCalc);
    TGPRectF GetBounds();
    // Forces the zip style on the record (it stays so) and answers GetBounds.
    TGPRectF GetBoundsOfAfterZip();

private:
    // Compiles the voice from the value; none for an empty voice text.
    void BuildData();
    // The record's Transform, as the voice's bounds and paths are moved.
    IGPMatrix TransformMatrix() const;

    std::unique_ptr<TrecNvx4AttachBranchData> FDataPtr;
};

class TNvx4SymbolAttachBranch : public TNvx4SymbolOf<TrecNvx4SymbolAttachBranch, sbstAttachBranch> {
public:
    // Copies the value of the record (a default one for nullptr).
    explicit TNvx4SymbolAttachBranch(const TrecNvx4SymbolAttachBranch* APRec);
    // Takes the record over, with its compiled voice.
    explicit TNvx4SymbolAttachBranch(TrecNvx4SymbolAttachBranch&& ARec);
    // A temporary branch of the two texts, their line breaks made blanks,
    // in the forced normal sub style at scale 1; marked as standing in a
    // branch with a forced sub style.
    TNvx4SymbolAttachBranch(const QString& ABCText_Voice, const QString& ABCText_Lyrics);
    ~TNvx4SymbolAttachBranch() override;

    const QString& GetABCText() const { return SymbolRec.GetABCText_Voice(); }
    bool GetAutoAlign() const { return SymbolRec.bAutoAlign; }
    void SetAutoAlign(bool AValue) { SymbolRec.bAutoAlign = AValue; }
    TNvx4AttachmentsOcupyTypes GetOcupy() const { return SymbolRec.Ocupy; }
    void SetOcupy(TNvx4AttachmentsOcupyTypes AValue) { SymbolRec.Ocupy = AValue; }
    bool GetSymbolIsHided() const { return SymbolRec.bHide; }

    TrecNvx4AttachBranchData* GetDataPtr(bool bForceUpdateData) { return SymbolRec.GetDataPtr(bForceUpdateData); }
    // x of the edit cursor after an edit position: the left edge of the
    // branch before the first symbol (a position below 0), else the right
    // edge of the position inside the branch plus the branch's x.
    float GetCursorX_FromEditPos(int32_t ASymbolPos_WithRightline);
    int32_t GetBasicSymbolCount_WithRightline() { return SymbolRec.GetBasicSymbolCount_WithRightline(); }
    TGPPointF GetBasicSymbolRefPt(int32_t ABasicIndex) { return SymbolRec.GetBasicSymbolRefPt(ABasicIndex); }
    bool Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(
        int32_t AIndexWithRightline, TrecNvx4AttachBranchSymbolPos& ANormalIndexAndRightlineIndex)
    {
        return SymbolRec.Basic_GetSymbolIndexAndRightlineIndex_FromIndexWithRightline(AIndexWithRightline,
                                                                                      ANormalIndexAndRightlineIndex);
    }
    void UpdateAutoAlignInfo(const TrecNvx4AttachBranchAutoAlignInfo& APAutoAlignInfo)
    {
        SymbolRec.UpdateAutoAlignInfo(APAutoAlignInfo);
    }
    // Takes the alignment table and updates the symbol: the voice its last
    // update compiled is laid out again with it where the record's
    // TakeAutoAlignInfoIntoVoice can, else compiled again (Update(true)).
    void UpdateWithAutoAlignInfo(const TrecNvx4AttachBranchAutoAlignInfo& AInfo);

protected:
    // The record's transformed layout bounds.
    void CalcBounds(TGPRectF& ABounds) override;
    // The record's transformed paths.
    void CreateElements() override;
    // A branch keeps its own styles: a style given to the symbol changes nothing.
    void NoteStyleIndexChanged(const TrecNvx4NoteStyleIndex&) override {}
    void MainStyleChanged(TNvx4NoteMainStyle) override {}
    void SubStyleChanged(TNvx4NoteSubStyle) override {}
    bool RecordHasOwnHided(bool& bHided) const override;
};
using PNvx4SymbolAttachBranch = std::unique_ptr<TNvx4SymbolAttachBranch>;

// Whether a branch's voice text yields at least one basic symbol (compiled
// into a scratch voice on the current drawing target).
bool AttachBranch_ABCTextHasSymbols(const QString& AABCText);
