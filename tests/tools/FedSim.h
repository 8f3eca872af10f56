// An answerer fed bytes directly, with the state it keeps.
#pragma once

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LanguageSim.h"

namespace lpsdk_test {

struct FedSim {
    explicit FedSim(const char* language) : sim(lpsdk_sim::makeLanguageSim(language)) {}

    std::unique_ptr<lpsdk_sim::LanguageSim> sim;
    lpsdk_sim::State state;

    // Sends the bytes in pieces of `piece` bytes (0: in one piece) and
    // returns everything the pieces produced.
    lpsdk_sim::Output send(const std::string& bytes, size_t piece = 0) {
        lpsdk_sim::Output all;
        size_t step = piece == 0 ? bytes.size() : piece;
        for (size_t at = 0; at < bytes.size(); at += step) {
            lpsdk_sim::Output out;
            sim->receive(bytes.data() + at, std::min(step, bytes.size() - at), state, out);
            all.reply += out.reply;
            all.labels.insert(all.labels.end(), out.labels.begin(), out.labels.end());
            all.events.insert(all.events.end(), out.events.begin(), out.events.end());
        }
        return all;
    }
    std::string ask(const std::string& request) { return send(request).reply; }
    // The reply to a register read of "<register>,<first bit>,<last bit>".
    std::string reg(const std::string& field) { return ask("~WN00@eep,r," + field + "~\r\n"); }

    // Feeds a seeded mix of the language's command pieces and random bytes,
    // in random pieces: hostile input the answerer must take without a fault.
    void feedNoise(const std::vector<std::string>& pieces, unsigned seed, int rounds = 3000) {
        std::mt19937 random(seed);
        std::string stream;
        for (int i = 0; i < rounds; ++i) {
            if (random() % 3 == 0) {
                for (unsigned k = random() % 8; k > 0; --k) stream += static_cast<char>(random());
            } else {
                stream += pieces[random() % pieces.size()];
            }
        }
        for (size_t at = 0; at < stream.size();) {
            size_t n = std::min<size_t>(1 + random() % 64, stream.size() - at);
            lpsdk_sim::Output out;
            sim->receive(stream.data() + at, n, state, out);
            at += n;
        }
    }
};

}  // namespace lpsdk_test
