// The VEXE answerer of the simulator.
#pragma once

#include <memory>

#include "LanguageSim.h"

namespace lpsdk_sim {

std::unique_ptr<LanguageSim> makeVexeSim();

}  // namespace lpsdk_sim
