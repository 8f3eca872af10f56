// Any application may talk to the simulator: whatever bytes arrive, in
// whatever pieces, every answerer keeps running within its memory.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "LanguageSim.h"

namespace {

// Fragments that start, cut and nest commands of every language, mixed with
// random bytes.
const char* const kFragments[] = {
    "^XA",
    "^XZ",
    "^FD",
    "^FS",
    "~DG",
    "~DY",
    "R:A.GRF,",
    "99999999999999999999",
    ",",
    "-1",
    "~WN00@eep,r,",
    "0x0f,0,15~",
    "~HS",
    "^HW*:*.*",
    "^PQ",
    "^XF",
    "^FN1",
    "^DF",
    "~wn25@printpcs,",
    "\x1b",
    "\x10",
    "\x02",
    "\x03",
    "\r\n",
    "*",
    "****************?",
    "~",
    "^",
    "SIZE",
};

TEST(SimHostileInput, EveryAnswererSurvivesRandomStreams) {
    for (const char* language : {"vexz", "vexe", "vexc", "vext", "vexa"}) {
        if (!lpsdk_sim::makeLanguageSim(language)) continue;  // not built in yet
        std::mt19937 random(20);
        for (int round = 0; round < 40; ++round) {
            auto sim = lpsdk_sim::makeLanguageSim(language);
            lpsdk_sim::State state;
            std::string stream;
            while (stream.size() < 4096) {
                if (random() % 3 == 0)
                    stream += static_cast<char>(random() % 256);
                else
                    stream += kFragments[random() % (sizeof kFragments / sizeof *kFragments)];
            }
            // In pieces of random sizes.
            for (std::size_t at = 0; at < stream.size();) {
                std::size_t n = std::min<std::size_t>(1 + random() % 64, stream.size() - at);
                lpsdk_sim::Output out;
                sim->receive(stream.data() + at, n, state, out);
                at += n;
            }
            EXPECT_LE(state.memoryUsed(), state.memoryTotal) << language << " round " << round;
        }
    }
}

}  // namespace
