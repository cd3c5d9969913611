#include "Nvx4.ABC.SectionLyrics.h"

TrecNvx4ABCParseInfo_Lyric* TrecNvx4ABCParseInfo_Section_Lyrics::GetLastLyricPtr()
{
    for (auto it = VerseBuffer.rbegin(); it != VerseBuffer.rend(); ++it)
        if (!it->LyricsArray.empty())
            return &it->LyricsArray.back();
    return nullptr;
}

bool ABC_Parse_Lyric(const QString&, const TQkRange&, TrecNvx4ABCParseInfo_Lyric& Lyric, int32_t& EndIndex)
{
    // Syllables are not read yet: verses stay without lyrics.
    Lyric.SetToInvalid();
    EndIndex = -1;
    return false;
}
