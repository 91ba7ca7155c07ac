// Who answers the program's questions, and how an unexpected error is told
// at the edge of the event loop.
#include <gtest/gtest.h>

#include <stdexcept>

#include "dialogs/dialogs.h"
#include "support/scripteddialogs.h"

namespace {
TEST(Dialogs, InstalledDialogsAnswerBeforeTheFallbackAndNeitherIsAnError) {
  TScriptedDialogs fallback;
  SetDialogs(nullptr);
  EXPECT_THROW(Dialogs(), std::logic_error);
  SetFallbackDialogs(&fallback);
  EXPECT_EQ(&Dialogs(), &fallback);
  {
    TScriptedDialogs installed;  // installs itself, and uninstalls when it goes
    EXPECT_EQ(&Dialogs(), &installed);
  }
  EXPECT_EQ(&Dialogs(), &fallback);
  SetFallbackDialogs(nullptr);
  EXPECT_THROW(Dialogs(), std::logic_error);
}

TEST(Dialogs, AnErrorThrownByACommandIsToldOnceAndGoesNoFurther) {
  TScriptedDialogs dialogs;
  EXPECT_NO_THROW(RunAtEventEdge(nullptr, [] { throw std::runtime_error("the disk went away"); }));
  ASSERT_EQ(dialogs.Asked.size(), 1u);
  EXPECT_EQ(dialogs.Asked[0].Kind, "message");
  EXPECT_EQ(dialogs.Asked[0].Caption, QStringLiteral("Error"));
  EXPECT_EQ(dialogs.Asked[0].Text,
            QStringLiteral("ZEB Reader could not finish what it was doing (the disk went away)."));
  EXPECT_EQ(dialogs.Asked[0].Icon, TDialogs::TIcon::Stop);

  // A command that ends normally asks nothing.
  bool ran = false;
  RunAtEventEdge(nullptr, [&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(dialogs.Asked.size(), 1u);
}
}  // namespace
