// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "platform/qt/native.h"

#include <Qt>

#include <array>
#include <utility>

namespace {

// Translates keys and modifiers between Qt and Windows virtual-key numbers, with 0 for a key that
// has no counterpart. Letters and digits pass unchanged; other keys are searched for here from the
// top. Order matters where a number occurs twice: Return and Enter both give 13, but 13 gives back
// Key_Return.
constexpr std::array<std::pair<int, std::uint16_t>, 15> NamedKeys = {{
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
}};

// Letters and digits have the same codes in both: their upper-case ASCII.
bool IsLetterOrDigit(int Key) {
  return (Key >= Qt::Key_0 && Key <= Qt::Key_9) || (Key >= Qt::Key_A && Key <= Qt::Key_Z);
}

} // namespace

std::uint16_t VirtualKeyFromQt(int QtKey) {
  if (IsLetterOrDigit(QtKey))
    return static_cast<std::uint16_t>(QtKey);
  for (const auto& [Code, Vk] : NamedKeys)
    if (Code == QtKey)
      return Vk;
  // F1, for one, ends here, and the form's KeyDown is still called, with 0.
  return 0;
}

int QtKeyFromVirtualKey(std::uint16_t VirtualKey) {
  if (IsLetterOrDigit(VirtualKey))
    return VirtualKey;
  for (const auto& [Code, Vk] : NamedKeys)
    if (Vk == VirtualKey)
      return Code;
  return 0;
}

// Flags add up, so Shift with Ctrl gives ssShift | ssCtrl; other modifiers, such as the keypad's,
// are dropped.
TShiftState ShiftStateFromQt(unsigned Modifiers) {
  TShiftState State = 0;
  if ((Modifiers & Qt::ShiftModifier) != 0)
    State |= ssShift;
  if ((Modifiers & Qt::AltModifier) != 0)
    State |= ssAlt;
  if ((Modifiers & Qt::ControlModifier) != 0)
    State |= ssCtrl;
  return State;
}
