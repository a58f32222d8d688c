#pragma once
// TNCBlock: the words of one line of a part program, as the parser fills
// them. A flag tells that the word was present. InitBlock gives every flag
// false, every number 0 and every modal entry, and t_number, -1.
#include <array>
#include <cstdint>

namespace tresmont {

inline constexpr int kGModalGroups = 16;
inline constexpr int kMModalGroups = 11;

struct TNCBlock {
  bool a_flag = false;
  double a_number = 0;
  bool b_flag = false;
  double b_number = 0;
  bool c_flag = false;
  double c_number = 0;
  bool d_flag = false;
  double d_number = 0;
  bool e_flag = false;
  double e_number = 0;
  bool f_flag = false;
  double f_number = 0;
  std::array<int32_t, kGModalGroups> g_modes{};
  bool h_flag = false;
  double h_number = 0;
  bool i_flag = false;
  double i_number = 0;
  bool j_flag = false;
  double j_number = 0;
  bool k_flag = false;
  double k_number = 0;
  bool l_flag = false;
  int32_t l_number = 0;
  int32_t line_number = 0;
  int32_t n_number = 0;
  int32_t motion_to_be = 0;
  int32_t m_count = 0;
  std::array<int32_t, kMModalGroups> m_modes{};
  int32_t user_m = 0;
  bool o_flag = false;
  double o_number = 0;
  bool p_flag = false;
  double p_number = 0;
  bool q_flag = false;
  double q_number = 0;
  bool r_flag = false;
  double r_number = 0;
  bool s_flag = false;
  double s_number = 0;
  int32_t t_number = -1;
  bool u_flag = false;
  int32_t u_number = 0;
  bool v_flag = false;
  double v_number = 0;
  bool w_flag = false;
  int32_t w_number = 0;
  bool x_flag = false;
  double x_number = 0;
  bool y_flag = false;
  double y_number = 0;
  bool z_flag = false;
  double z_number = 0;

  // Where the words stand, for the messages about them: 1-based column of
  // each letter's first word ('A'..'Z'), and of the G word of each group.
  std::array<uint16_t, 26> columns{};
  std::array<uint16_t, kGModalGroups> g_columns{};
};
using PNCBlock = TNCBlock*;

void InitBlock(TNCBlock& ANCBlock);

}  // namespace tresmont
