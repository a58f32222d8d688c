/*
 * Empties a block, with -1 marking each modal group and tool unset.
 */
#include "gcode/nc_block.h"

namespace tresmont {

void InitBlock(TNCBlock& ANCBlock) {
  ANCBlock = TNCBlock{};
  ANCBlock.g_modes.fill(-1);
  ANCBlock.m_modes.fill(-1);
  ANCBlock.t_number = -1;
}

}  // namespace tresmont
