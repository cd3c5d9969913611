#pragma once
// The operating guide's topics: categories of numbered topics read from the
// guide text compiled into the program (resources/guide), with the
// numbered titles and captions the guide window shows, the keyword search
// and the stepping from topic to topic. The start window cuts its tips from
// the same lines. The guide text is read top to bottom:
//   a line beginning with "***" opens a category: the next line is its
//   title, the line after it (the closing asterisk line) is skipped;
//   a line beginning with "---" opens a topic: the next line is its
//   caption, the line after it is skipped;
//   any other line is a body line of the current topic.
// Lines before the first category are ignored; topics without caption or
// text are dropped. No widgets: the window is frmNvx4OperatingInstruction.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The resource name of the guide text and the file name the empty guide names.
inline constexpr char OperatingInstructionResource[] = ":/guide/NvxOperatingInstruction.txt";
inline constexpr char16_t OperatingInstructionFileName[] = u"NvxOperatingInstruction.txt";

// One topic.
struct TCategoryItem_Level2 {
    QString Caption;
    QString Text;
};

// One category and its topics.
struct TCategoryItem_Level1 {
    QString Title;
    std::vector<TCategoryItem_Level2> Items;
};

// A topic's position; (-1, -1) for none.
struct TIdPair {
    int32_t CatId = -1;
    int32_t ItemId = -1;
    bool operator==(const TIdPair&) const = default;
};

class TCategoryItems {
public:
    std::vector<TCategoryItem_Level1> Items;

    void Initialize() { Clear(); }
    void Clear() { Items.clear(); }
    bool IsEmpty() const { return Items.empty(); }
    int32_t GetItemsCount() const { return static_cast<int32_t>(Items.size()); }
    // A copy of the category; an empty one out of range.
    TCategoryItem_Level1 GetItem(int32_t ID_Level1) const;
    // Appends a category of that title unless the title is blank.
    void AddItem(const QString& ACaption);
    void AddItem(const TCategoryItem_Level1& AItem);
    // Appends a topic to the last category; nothing without a category or
    // when the caption or the text is blank.
    void AddItem(const TCategoryItem_Level2& AItem);
    // Every line break of every topic becomes an empty line between its two
    // lines; a single empty line stays a single one.
    void ForamtAllText();
    // "01 title" with the number, else the title; empty out of range.
    QString GetTitle(int32_t ID_Level1, bool bWithNumber) const;
    // "0103: caption" with the numbers, else the caption; empty out of range.
    QString GetCaption(int32_t ID_Level1, int32_t ID_Level2, bool bWithNumber) const;
    // The caption, an empty line, then the topic's text; empty out of range.
    QString GetText(int32_t ID_Level1, int32_t ID_Level2, bool bWithNumber) const;
    // The topics whose caption or text holds AKeyword (case-sensitive), in
    // guide order; none for an empty keyword.
    std::vector<TIdPair> Search(const QString& AKeyword) const;
    bool IsValidId(const TIdPair& AId) const;
    // The topic after / before AId; (0, 0) from none; AId itself at the end
    // / the start of the guide (and for an empty guide, none).
    TIdPair GetNextId(const TIdPair& AId) const;
    TIdPair GetPreviousId(const TIdPair& AId) const;
    // Clears and reads the guide lines, then reformats the texts.
    void LoadFromLines(const QStringList& ALines);
};

// The guide text's lines (split at CR LF, LF or CR); empty when the text is
// missing. A byte order mark chooses UTF-16 or UTF-8, else UTF-8.
QStringList LoadStringsOfOperatingInstruction(const QString& AResourceName = QString::fromLatin1(
                                                  OperatingInstructionResource));
QStringList OperatingInstruction_SplitBytes(const QByteArray& ABytes);

// One tip of the start window: its first line and its line count.
struct TrecNvx4RangeOfTips {
    int32_t StartIndex = 0;
    int32_t Count = 0;
    bool operator==(const TrecNvx4RangeOfTips&) const = default;
};
// The tips of the guide lines: each topic from its "---" line on, the
// marker and caption lines included, up to the first blank line.
std::vector<TrecNvx4RangeOfTips> StartWork_GetTipRanges(const QStringList& ALines);
