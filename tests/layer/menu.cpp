// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The menu items' access keys.
#include "platform/menu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each item takes the first letter or digit no item before it has, which
// Alt then chooses; the caption's own '&' is text.
TEST(AccessKeyTest, EachItemTakesItsFirstFreeLetter) {
  struct TCase {
    std::vector<const char*> Captions, Want;
  } Cases[] = {
      {{"Ende", "Neustart"}, {"&Ende", "&Neustart"}},
      {{"Ende", "eins", "Eis"}, {"&Ende", "e&ins", "Ei&s"}},
      {{"Über", "Ü"}, {"Ü&ber", "Ü"}},    // no key outside ASCII
      {{"A & B", "-"}, {"&A && B", "-"}}, // no key: the caption as it is
      {{"2 Spieler"}, {"&2 Spieler"}},
  };
  for (const TCase& C : Cases) {
    std::string Taken;
    for (std::size_t I = 0; I < C.Captions.size(); ++I)
      EXPECT_EQ(MarkAccessKey(C.Captions[I], Taken), C.Want[I]) << C.Captions[I];
  }
}

} // namespace
