#pragma once
// How tests and benchmarks reach inside a model: the passes one by one, and
// the symbol store and layout facts, to set up by hand the score a test
// needs. Outside these, only the model's build writes them.

#include "Nvx4.Buffer.SimpleBuffer.h"

struct TNvx4SimpleBufferTestAccess {
    static void Basic_UpdateDV(TNvx4SimpleBuffer& AModel) { AModel.Basic_UpdateDV(); }
    static TrecNvx4SimpleBufferStore& Store(TNvx4SimpleBuffer& AModel) { return AModel.FStore; }
    static TrecNvx4SimpleBufferLayout& Layout(TNvx4SimpleBuffer& AModel) { return AModel.FLayout; }
};
