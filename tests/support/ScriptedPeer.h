// The scripted half of a fake printer, whatever line it sits on (a TCP
// connection, the master side of a pseudo-terminal): it records every byte the
// transport sends and answers requests with scripted replies.
//
//   peer.answer("~HS", Reply().send("\x02status\x03"));
//   peer.answer("^HH", Reply().send(part1).pause(50).send(part2));
//   peer.answer("Y", Reply().send("half").close());
//
// A request that matches no rule gets no answer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lpsdk_test {

// What the fake does when a request arrives: send bytes, pause, close.
class Reply {
  public:
    Reply& send(const std::string& bytes) {
        steps_.push_back({Step::Send, bytes, 0});
        return *this;
    }
    Reply& pause(int ms) {
        steps_.push_back({Step::Pause, {}, ms});
        return *this;
    }
    // Closes the line (the network fake then waits for the next connection).
    Reply& close() {
        steps_.push_back({Step::Close, {}, 0});
        return *this;
    }

    struct Step {
        enum Kind { Send, Pause, Close } kind;
        std::string bytes;
        int ms;
    };
    const std::vector<Step>& steps() const { return steps_; }

    // Plays the steps, sending with `sendAll(bytes)` (true when all went out).
    // False once the reply closed the line or a send failed.
    template <typename SendAll>
    bool play(SendAll sendAll) const {
        for (const Step& step : steps_) {
            switch (step.kind) {
                case Step::Send:
                    if (!sendAll(step.bytes)) return false;
                    break;
                case Step::Pause:
                    std::this_thread::sleep_for(std::chrono::milliseconds(step.ms));
                    break;
                case Step::Close:
                    return false;
            }
        }
        return true;
    }

  private:
    std::vector<Step> steps_;
};

class ScriptedPeer {
  public:
    // Every time the bytes received since the last match contain `trigger`,
    // plays `reply` (rules are tried in the order they were added).
    void answer(const std::string& trigger, const Reply& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        rules_.push_back({trigger, reply, false});
    }
    // Plays `reply` to whatever arrives (each read of the line's bytes): a
    // printer that answers anything, whatever it was asked.
    void answerAnything(const Reply& reply) { answer(std::string(), reply); }
    // The same, for the first match only.
    void answerOnce(const std::string& trigger, const Reply& reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        rules_.push_back({trigger, reply, true});
    }

    // Off: only counts the bytes (for long benchmark runs).
    void keepReceived(bool keep) {
        std::lock_guard<std::mutex> lock(mutex_);
        keep_ = keep;
    }
    size_t bytesReceived() {
        std::lock_guard<std::mutex> lock(mutex_);
        return total_;
    }
    // Everything received so far.
    std::string received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    void clearReceived() {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.clear();
        total_ = 0;
    }
    // Waits until at least `count` bytes have arrived in total; false on time-out.
    bool waitForBytes(size_t count, int timeoutMs = 3000) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return total_ >= count; });
    }

  protected:
    // Records `n` bytes that arrived and returns the replies they trigger.
    std::vector<Reply> take(const char* data, size_t n) {
        std::vector<Reply> replies;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            total_ += n;
            if (keep_) received_.append(data, n);
            pending_.append(data, n);
            matchRules(replies);
            // Bytes no rule can match any more need not be searched again.
            if (pending_.size() > kPendingLimit) pending_.erase(0, pending_.size() - kPendingLimit);
        }
        changed_.notify_all();
        return replies;
    }
    // Forgets a partly received request (the line was closed).
    void forgetPending() {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.clear();
    }

    std::mutex mutex_;
    std::condition_variable changed_;

  private:
    static constexpr size_t kPendingLimit = 4096;

    struct Rule {
        std::string trigger;
        Reply reply;
        bool once;
    };

    // Takes every rule whose trigger occurs in the pending bytes, in order of
    // occurrence; the bytes up to each match are consumed.
    void matchRules(std::vector<Reply>& replies) {
        for (;;) {
            size_t best = std::string::npos;
            size_t bestEnd = 0;
            size_t bestRule = 0;
            for (size_t i = 0; i < rules_.size(); ++i) {
                // An empty trigger (answerAnything) takes all that is pending.
                const bool anything = rules_[i].trigger.empty();
                size_t at = anything ? (pending_.empty() ? std::string::npos : 0)
                                     : pending_.find(rules_[i].trigger);
                if (at != std::string::npos && (best == std::string::npos || at < best)) {
                    best = at;
                    bestEnd = anything ? pending_.size() : at + rules_[i].trigger.size();
                    bestRule = i;
                }
            }
            if (best == std::string::npos) return;
            replies.push_back(rules_[bestRule].reply);
            if (rules_[bestRule].once) rules_.erase(rules_.begin() + bestRule);
            pending_.erase(0, bestEnd);
        }
    }

    std::vector<Rule> rules_;
    std::string received_;
    std::string pending_;
    size_t total_ = 0;
    bool keep_ = true;
};

}  // namespace lpsdk_test
