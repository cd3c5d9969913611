#include "Nvx4.ABC.SymbolRecords.h"

#include <gtest/gtest.h>

namespace {

TEST(ABCSymbolRecordsTest, ArcStartText)
{
    struct Case {
        TrecNvx4ArcABCInfo Info;
        const char* Text;
    } cases[] = {
        {{0, 0, 0, aasNone}, "("},
        {{0, 7, 0, aasNone}, "("}, // a duration without a tuplet is not written
        {{0, 0, 0.5f, aasNone}, "{(,0.50}"},
        {{3, 0, 0, aasNone}, "{(3}"},
        {{3, 7, 0, aasNone}, "{(3:7}"},
        {{3, 0, -1.25f, aasNone}, "{(3:0,-1.25}"},
        {{0, 0, 0, aasHide}, "{(0:0,0.00,5}"},
        {{3, 7, 0.5f, aasArrow}, "{(3:7,0.50,1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(c.Info.ToABCText_ArcStarting(), c.Text);
    }
    EXPECT_TRUE(cases[6].Info.ArrowStyleIsHide());
    TrecNvx4ArcABCInfo info = cases[7].Info;
    info.SetToDefault();
    EXPECT_EQ(info, TrecNvx4ArcABCInfo());
}

} // namespace
