#pragma once
// For the tests and fuzz seeds of the MIDI file reader: builds standard MIDI
// files byte by byte, including broken ones (any chunk id, declared length
// or event bytes). A track collects events, each after its delta time;
// SmfFile puts a header and the track chunks together.
//
//   TSmfTrack t;
//   t.Tempo(0, 500000).Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 64}).End();
//   QByteArray file = SmfFile(1, 480, {t});

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <cstdint>
#include <initializer_list>
#include <vector>

inline void SmfAppendNumber(QByteArray& ABytes, uint64_t AValue, int ACount)
{
    for (int i = ACount - 1; i >= 0; --i)
        ABytes.append(char((AValue >> (8 * i)) & 0xFF));
}

// A variable-length quantity (any length: a test may write a too long one).
inline QByteArray SmfVarLen(uint64_t AValue)
{
    QByteArray bytes(1, char(AValue & 0x7F));
    while ((AValue >>= 7) > 0)
        bytes.prepend(char((AValue & 0x7F) | 0x80));
    return bytes;
}

struct TSmfTrack {
    QByteArray Data;
    // The declared length of the chunk; -1 for the real one.
    int64_t DeclaredLength = -1;
    QByteArray Id = "MTrk";

    TSmfTrack& Raw(std::initializer_list<int> ABytes)
    {
        for (int b : ABytes)
            Data.append(char(b));
        return *this;
    }
    TSmfTrack& Event(uint64_t ADelta, std::initializer_list<int> ABytes)
    {
        Data += SmfVarLen(ADelta);
        return Raw(ABytes);
    }
    TSmfTrack& Meta(uint64_t ADelta, int AType, const QByteArray& ABytes)
    {
        Data += SmfVarLen(ADelta);
        Data.append(char(0xFF));
        Data.append(char(AType));
        Data += SmfVarLen(static_cast<uint64_t>(ABytes.size()));
        Data += ABytes;
        return *this;
    }
    // A text meta event in the code page of MIDI files (GB18030).
    TSmfTrack& Text(uint64_t ADelta, int AType, const QString& AText)
    {
        QStringEncoder encoder("GB18030");
        return Meta(ADelta, AType, encoder.encode(AText));
    }
    TSmfTrack& Tempo(uint64_t ADelta, uint32_t AMicrosecondsPerQuarter)
    {
        QByteArray bytes;
        SmfAppendNumber(bytes, AMicrosecondsPerQuarter, 3);
        return Meta(ADelta, 0x51, bytes);
    }
    TSmfTrack& Sysex(uint64_t ADelta, const QByteArray& AAfterF0)
    {
        Data += SmfVarLen(ADelta);
        Data.append(char(0xF0));
        Data += SmfVarLen(static_cast<uint64_t>(AAfterF0.size()));
        Data += AAfterF0;
        return *this;
    }
    TSmfTrack& End(uint64_t ADelta = 0) { return Meta(ADelta, 0x2F, {}); }

    QByteArray Chunk() const
    {
        QByteArray chunk = Id;
        SmfAppendNumber(chunk, DeclaredLength < 0 ? uint64_t(Data.size()) : uint64_t(DeclaredLength), 4);
        return chunk + Data;
    }
};

inline QByteArray SmfHeader(int AFormat, int ATrackCount, int ADivision)
{
    QByteArray header("MThd");
    SmfAppendNumber(header, 6, 4);
    SmfAppendNumber(header, AFormat, 2);
    SmfAppendNumber(header, ATrackCount, 2);
    SmfAppendNumber(header, ADivision, 2);
    return header;
}

// A file of the tracks; ATrackCount < 0 declares as many as given.
inline QByteArray SmfFile(int AFormat, int ADivision, const std::vector<TSmfTrack>& ATracks, int ATrackCount = -1)
{
    QByteArray file = SmfHeader(AFormat, ATrackCount < 0 ? int(ATracks.size()) : ATrackCount, ADivision);
    for (const TSmfTrack& track : ATracks)
        file += track.Chunk();
    return file;
}
