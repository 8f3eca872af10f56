// A VEXZ printer as the simulator plays it.
#include <string>

#include "LanguageSim.h"

namespace lpsdk_sim {

namespace {

class VexzSim : public LanguageSim {
  public:
    const char* name() const override { return "vexz"; }
    int language() const override { return 2; }
    void receive(const char* data, std::size_t size, State&, Output&) override {
        pending_.append(data, size);
    }

  private:
    std::string pending_;
};

}  // namespace

std::unique_ptr<LanguageSim> makeVexzSim() {
    return std::make_unique<VexzSim>();
}

}  // namespace lpsdk_sim
