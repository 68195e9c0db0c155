// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The window on Qt's offscreen platform: its pixels, its fixed size and
// state, the factor it is drawn at, and the areas its repaints reach.
#include "board_window.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPaintEvent>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr QRgb Black = 0xFF000000, Red = 0xFFFF0000, Aqua = 0xFF00FFFF, White = 0xFFFFFFFF;
constexpr QRgb DarkShadow = 0xFF696969, Shadow = 0xFFA0A0A0, Light = 0xFFE3E3E3;

QRgb Rgb(TColor Color) { return ToQColor(Color).rgb(); }

class WindowTest : public QtBoardTest {
protected:
  // The start message stays unprocessed: the tests set the state themselves.
  WindowTest() = default;
  QImage Client() const {
    return NativeClient(*Board).grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QImage Field() const {
    return NativeWidget(*Board->PB1).grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QImage Preview() const {
    return NativeWidget(*Board->PB2).grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

// Where the rectangle R (right and bottom exclusive) of Image differs from a
// block of colour Fill inside a bump edge, one line per pixel, at most a few.
std::string BlockDefects(const QImage& Image, const QRect& R, QRgb Fill) {
  std::string Defects;
  int Count = 0;
  for (int y = R.top(); y <= R.bottom(); ++y)
    for (int x = R.left(); x <= R.right(); ++x) {
      const int Ring = std::min({x - R.left(), y - R.top(), R.right() - x, R.bottom() - y});
      const bool BottomRight = R.right() - x == Ring || R.bottom() - y == Ring;
      QRgb Want = Fill;
      if (Ring == 0)
        Want = BottomRight ? DarkShadow : White;
      else if (Ring == 1)
        Want = BottomRight ? Light : Shadow;
      if (Image.pixel(x, y) != Want && Count++ < 4)
        Defects +=
            QString::asprintf("(%d,%d) is %08x, not %08x; ", x, y, Image.pixel(x, y), Want).toStdString();
    }
  return Defects;
}

TEST_F(WindowTest, TheEmptyFieldIsBlackWithAOnePixelRedBorder) {
  const QImage Image = Field();
  ASSERT_EQ(Image.size(), QSize(203, 403));
  int Wrong = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      const bool Border = x == 0 || y == 0 || x == Image.width() - 1 || y == Image.height() - 1;
      Wrong += Image.pixel(x, y) != (Border ? Red : Black) ? 1 : 0;
    }
  EXPECT_EQ(Wrong, 0);
}

struct TCellCase {
  std::int32_t Row, Col, Color;
  QRect Want; // right and bottom exclusive, as left, top, width, height
  friend void PrintTo(const TCellCase& C, std::ostream* Out) { *Out << "cell " << C.Row << "," << C.Col; }
};

class CellTest : public WindowTest, public testing::WithParamInterface<TCellCase> {};

TEST_P(CellTest, ABlockFillsItsCellInsideABumpEdge) {
  const TCellCase& C = GetParam();
  Board->Board(C.Row, C.Col) = C.Color;
  TRect R;
  Board->CellRect(C.Row, C.Col, R);
  EXPECT_EQ(ToQRect(R), C.Want);
  const QImage Image = Field();
  EXPECT_EQ(BlockDefects(Image, C.Want, Rgb(BlockColors[C.Color])), "");
  // The pixels around the block are field or border, untouched.
  const QRect Around = C.Want.adjusted(-1, -1, 1, 1);
  for (const QPoint P : {Around.topLeft(), Around.bottomRight()}) {
    const bool Border = P.x() == 0 || P.y() == 0 || P.x() == 202 || P.y() == 402;
    EXPECT_EQ(Image.pixel(P), Border ? Red : Black) << P.x() << "," << P.y();
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, CellTest,
                         testing::Values(TCellCase{0, 0, 1, QRect(1, 1, 21, 21)},
                                         TCellCase{19, 9, 4, QRect(181, 381, 21, 21)},
                                         TCellCase{7, 3, 10, QRect(61, 141, 21, 21)}));

// The ten block colours as red, green and blue, written out here rather than
// read from the game's table, so that a wrong value there shows.
TEST_F(WindowTest, EveryBlockColourShowsAsItsRedGreenAndBlue) {
  struct TColourCase {
    std::int32_t Index;
    const char* Name;
    QRgb Want;
  };
  const TColourCase Colours[] = {
      {.Index = 1, .Name = "red", .Want = 0xFFFF0000},
      {.Index = 2, .Name = "yellow", .Want = 0xFFFFFF00},
      {.Index = 3, .Name = "teal", .Want = 0xFF008080},
      {.Index = 4, .Name = "blue", .Want = 0xFF0000FF},
      {.Index = 5, .Name = "purple", .Want = 0xFF800080},
      {.Index = 6, .Name = "lime", .Want = 0xFF00FF00},
      {.Index = 7, .Name = "fuchsia", .Want = 0xFFFF00FF},
      {.Index = 8, .Name = "aqua", .Want = 0xFF00FFFF},
      {.Index = 9, .Name = "maroon", .Want = 0xFF800000},
      {.Index = 10, .Name = "silver", .Want = 0xFFC0C0C0},
  };
  // One block of each colour down the left column, a row apart, so that no
  // block draws over its neighbour's edge.
  for (const TColourCase& C : Colours)
    Board->Board(2 * (C.Index - 1), 0) = C.Index;
  const QImage Image = Field();
  for (const TColourCase& C : Colours) {
    TRect R;
    Board->CellRect(2 * (C.Index - 1), 0, R);
    EXPECT_EQ(BlockDefects(Image, ToQRect(R), C.Want), "") << C.Name;
  }
}

TEST_F(WindowTest, ThePreviewShowsAllFourCellsOfTheFlatBar) {
  Board->NextShape = 0;
  Board->NextRotation = 1; // lying flat along the grid's top row
  Board->NextColor = 4;
  const QImage Image = Preview();
  for (std::int32_t Col = 0; Col < PreviewSize; ++Col) {
    TRect R;
    Board->PreviewCellRect(0, Col, R);
    // Neighbouring cells share a border line, the later one drawn on top: the
    // last cell shows whole, every cell its fill.
    const QRect Cell = ToQRect(R);
    if (Col == PreviewSize - 1) {
      EXPECT_EQ(BlockDefects(Image, Cell, Rgb(BlockColors[4])), "");
    }
    EXPECT_EQ(Image.pixel(Cell.center()), Rgb(BlockColors[4])) << "cell " << Col;
  }
  EXPECT_EQ(Image.pixel(33, 40), Aqua) << "nothing below the bar";
}

TEST_F(WindowTest, ThePreviewDrawsTheNextPieceFromItsTopLeftCorner) {
  TRect R;
  Board->PreviewCellRect(3, 3, R);
  EXPECT_EQ(ToQRect(R), QRect(49, 49, 17, 17));
  Board->PreviewCellRect(0, 0, R);
  EXPECT_EQ(ToQRect(R), QRect(1, 1, 17, 17));

  Board->NextShape = 0;
  Board->NextRotation = 0; // the vertical bar, down the left column
  Board->NextColor = 6;
  const QImage Image = Preview();
  // Neighbouring cells share their border line, the later one drawn on top.
  EXPECT_EQ(BlockDefects(Image, QRect(1, 49, 17, 17), Rgb(BlockColors[6])), "");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Image.pixel(9, 9 + 16 * i), Rgb(BlockColors[6])) << i;
  EXPECT_EQ(Image.pixel(40, 30), Aqua);
  EXPECT_EQ(Image.pixel(0, 30), Red);
  EXPECT_EQ(Image.pixel(66, 66), Red);
}

TEST_F(WindowTest, AnAquaNextPieceShowsOnlyByItsEdges) {
  Board->NextShape = 6;
  Board->NextRotation = 0;
  Board->NextColor = 8;
  ASSERT_EQ(Rgb(BlockColors[8]), Aqua);
  const QImage Image = Preview();
  EXPECT_EQ(BlockDefects(Image, QRect(17, 17, 17, 17), Aqua), "");
  EXPECT_EQ(Image.pixel(10, 10), Aqua);
  EXPECT_EQ(Image.pixel(1, 1), White);
  EXPECT_EQ(Image.pixel(33, 33), DarkShadow);
}

TEST_F(WindowTest, BeforeTheFirstGameThePreviewIsAnEmptyAquaBox) {
  ASSERT_EQ(Board->NextColor, 0);
  const QImage Image = Preview();
  for (int y = 1; y < 66; ++y)
    for (int x = 1; x < 66; ++x)
      ASSERT_EQ(Image.pixel(x, y), Aqua) << x << "," << y;
  EXPECT_EQ(Image.pixel(0, 0), Red);
}

TEST_F(WindowTest, ControlsShowTheirColoursWhereTheyStand) {
  const QImage Image = Client();
  struct TProbe {
    int X, Y;
    QRgb Want;
    const char* What;
  };
  for (const TProbe& P :
       {TProbe{2, 200, 0xFF0000FF, "field frame"}, TProbe{215, 200, 0xFF0000FF, "panel frame"},
        TProbe{368, 411, 0xFF0000FF, "panel frame corner"}, TProbe{244, 133, Red, "score frame"},
        TProbe{337, 261, Red, "level frame corner"}, TProbe{330, 150, White, "score"},
        TProbe{330, 200, White, "rows"}, TProbe{330, 255, White, "level"},
        TProbe{256, 30, Red, "preview border"}, TProbe{290, 60, Aqua, "preview"},
        TProbe{100, 200, Black, "field"}, TProbe{6, 6, Red, "field border"},
        TProbe{1, 1, 0xFFF0F0F0, "window"}, TProbe{230, 300, 0xFFF0F0F0, "panel"}})
    EXPECT_EQ(Image.pixel(P.X, P.Y), P.Want) << P.What;
}

// Every frame and label of the layout where it stands, in its colour or with
// its caption, read back from the window.
TEST_F(WindowTest, FramesAndLabelsStandAsLaidOut) {
  constexpr QRgb Blue = 0xFF0000FF;
  struct TFrameCase {
    const char* Name;
    decltype(&TGBoard::S1) Frame;
    QRect Place;
    QRgb Outline;
  };
  const TFrameCase Frames[] = {
      {.Name = "S6, level", .Frame = &TGBoard::S6, .Place = {244, 237, 94, 25}, .Outline = Red},
      {.Name = "S2, side panel", .Frame = &TGBoard::S2, .Place = {215, 3, 154, 409}, .Outline = Blue},
      {.Name = "S4, score", .Frame = &TGBoard::S4, .Place = {244, 133, 94, 25}, .Outline = Red},
      {.Name = "S1, field", .Frame = &TGBoard::S1, .Place = {2, 3, 211, 409}, .Outline = Blue},
      {.Name = "S5, rows", .Frame = &TGBoard::S5, .Place = {244, 184, 94, 25}, .Outline = Red},
  };
  const QImage Image = Client();
  for (const TFrameCase& F : Frames) {
    const TShape& Shape = *(Board->*F.Frame);
    EXPECT_EQ(NativeWidget(Shape).geometry(), F.Place) << F.Name << " as shown";
    const QRect& P = F.Place;
    const QPoint Sides[] = {{P.left(), P.center().y()},
                            {P.right(), P.center().y()},
                            {P.center().x(), P.top()},
                            {P.center().x(), P.bottom()}};
    for (const QPoint Side : Sides)
      EXPECT_EQ(Image.pixel(Side), F.Outline) << F.Name << " at " << Side.x() << "," << Side.y();
  }

  struct TLabelCase {
    const char* Name;
    decltype(&TGBoard::L9) Label;
    QPoint Place;
    const char* Caption;
  };
  const TLabelCase Labels[] = {
      {.Name = "L9, score", .Label = &TGBoard::L9, .Place = {248, 136}, .Caption = "0"},
      {.Name = "L1", .Label = &TGBoard::L1, .Place = {244, 11}, .Caption = "Nächster Stein"},
      {.Name = "L2", .Label = &TGBoard::L2, .Place = {243, 114}, .Caption = "Punkte"},
      {.Name = "L5", .Label = &TGBoard::L5, .Place = {243, 166}, .Caption = "Linien"},
      {.Name = "L8, rows", .Label = &TGBoard::L8, .Place = {248, 187}, .Caption = "0"},
      {.Name = "L6", .Label = &TGBoard::L6, .Place = {243, 219}, .Caption = "Spielstufe"},
      {.Name = "L7, level", .Label = &TGBoard::L7, .Place = {248, 240}, .Caption = "0"},
      {.Name = "L4, game over", .Label = &TGBoard::L4, .Place = {257, 283}, .Caption = "Spielende"},
  };
  for (const TLabelCase& L : Labels) {
    const TLabel& Label = *(Board->*L.Label);
    EXPECT_EQ(NativeLabel(Label).pos(), L.Place) << L.Name << " as shown";
    EXPECT_EQ(NativeLabel(Label).text(), QString::fromUtf8(L.Caption)) << L.Name << ": what the label shows";
  }
}

// Records the areas of the client area that were repainted.
class TPaintRecorder : public QObject {
public:
  explicit TPaintRecorder(QWidget* Client) : Client(Client) { Client->installEventFilter(this); }
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == Client && Event->type() == QEvent::Paint)
      Areas.push_back(static_cast<QPaintEvent*>(Event)->region().boundingRect());
    return false;
  }
  QWidget* Client;
  std::vector<QRect> Areas;
};

class ShownWindowTest : public WindowTest {
protected:
  ShownWindowTest() {
    Board->GameOver = true; // the game loop leaves at once
    Window()->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window()));
    Application.ProcessMessages();
  }
  std::vector<QRect> RepaintedAfter(const std::function<void()>& Request) {
    TPaintRecorder Recorder(&NativeClient(*Board));
    Request();
    Application.ProcessMessages();
    return Recorder.Areas;
  }
};

TEST_F(ShownWindowTest, TheClientAreaIsFixedAtItsSizeWithoutMinimiseOrMaximise) {
  EXPECT_EQ(NativeClient(*Board).size(), QSize(373, 416));
  EXPECT_EQ(Window()->minimumSize(), Window()->maximumSize());
  EXPECT_FALSE(Window()->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(Window()->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(Window()->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(Window()->windowTitle(), "Brikolo");
  EXPECT_TRUE(NativeWidget(*Board->L4).isHidden());
  EXPECT_EQ(NativeLabel(*Board->L3).text(),
            "Steuerung:\nPfeiltasten links, \nrechts, abwärts\nLeertaste dreht das \nEinzelteil")
      << "lines separated by CR LF as Qt's";
  EXPECT_FALSE(NativeLabel(*Board->L3).font().bold());
  EXPECT_TRUE(NativeLabel(*Board->L1).font().bold());
  EXPECT_EQ(NativeLabel(*Board->L1).font().pixelSize(), 12);
  EXPECT_FALSE(Window()->menuBar()->font().bold()) << "the menu keeps the desktop's font";
  EXPECT_FALSE(Window()->menuBar()->isNativeMenuBar());
}

// A maximised or fullscreen state, asked for by anyone, is taken back on the
// next turn of the loop, and the window keeps its one size.
TEST_F(ShownWindowTest, TheWindowRefusesToBeMaximisedOrFullscreen) {
  const QSize Size = Window()->size();
  for (const Qt::WindowStates State :
       {Qt::WindowStates(Qt::WindowMaximized), Qt::WindowStates(Qt::WindowFullScreen),
        Qt::WindowMaximized | Qt::WindowFullScreen}) {
    Window()->setWindowState(State);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Window()->windowState() == Qt::WindowNoState; }))
        << "kept the state " << State.toInt();
    EXPECT_EQ(Window()->size(), Size) << "after the state " << State.toInt();
  }
}

// A state alone, with no size given with it, as a window manager that keeps
// the size may set it: taken back all the same.
TEST_F(WindowTest, AMaximisedStateAloneIsTakenBack) {
  for (const Qt::WindowState State : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
    Window()->setWindowState(State);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Window()->windowState() == Qt::WindowNoState; }))
        << "kept the state " << State;
  }
}

// The factor this run draws the window at: the repaint regions are run once
// more at 2x, and must really be drawn so, not fall back to 1x unseen.
TEST_F(ShownWindowTest, TheWindowIsDrawnAtTheFactorOfTheRun) {
  const char* Wanted = std::getenv("BRIKOLO_TEST_SCALE");
  const int Scale = Wanted != nullptr ? std::atoi(Wanted) : 1;
  EXPECT_EQ(Window()->devicePixelRatio(), Scale);
  const QPixmap Drawn = NativeClient(*Board).grab();
  EXPECT_EQ(Drawn.width(), 373 * Scale) << "device pixels across the client area";
  EXPECT_EQ(Drawn.height(), 416 * Scale) << "device pixels down the client area";
}

// An area the window asks to have repainted is repainted, in logical pixels
// at the factor of the run: a piece's cells past the field's edge, the whole
// field, the preview.
TEST_F(ShownWindowTest, ARepaintReachesTheLogicalAreaAsked) {
  for (const TRect Area : {TRect{147, 87, 228, 188}, TRect{6, 6, 209, 409}, TRect{256, 30, 323, 97}})
    EXPECT_EQ(RepaintedAfter([&] { InvalidateRect(Board, &Area, false); }),
              (std::vector<QRect>{ToQRect(Area)}))
        << Area.Left << "," << Area.Top;
  EXPECT_TRUE(RepaintedAfter([&] {
                const TRect Empty{5, 5, 5, 9};
                InvalidateRect(Board, &Empty, false);
              }).empty());
}

TEST_F(WindowTest, TheWindowIconCarriesEverySizeOfTheIconTheme) {
  QList<QSize> Theme;
  for (const QString& Name : QDir(QStringLiteral(BRIKOLO_ICON_DIR)).entryList({QStringLiteral("*.png")}))
    Theme.push_back(QImage(QStringLiteral(BRIKOLO_ICON_DIR "/") + Name).size());
  QList<QSize> Carried = Window()->windowIcon().availableSizes();
  auto ByWidth = [](const QSize& A, const QSize& B) { return A.width() < B.width(); };
  std::sort(Theme.begin(), Theme.end(), ByWidth);
  std::sort(Carried.begin(), Carried.end(), ByWidth);
  EXPECT_EQ(Theme.size(), 8) << "16 to 256 pixels";
  EXPECT_EQ(Carried, Theme);
}

// The drawing code holds the backend's brushes by reference: one handed out
// stays the same brush however many colours are made after it.
TEST(SolidBrushTest, ABrushStaysGoodWhileAHundredMoreColoursAreMade) {
  const QBrush& First = SolidBrush(0x123456);
  for (TColor Color = 0; Color < 100; ++Color)
    SolidBrush(0x654300 + Color);
  EXPECT_EQ(First.color(), ToQColor(0x123456));
  EXPECT_EQ(&SolidBrush(0x123456), &First) << "one brush for one colour";
}

TEST(IconTest, TheIconIsA64PixelStarIn256ColoursOnTransparency) {
  const QImage Icon(QStringLiteral(BRIKOLO_ICON_DIR "/brikolo-64.png"));
  ASSERT_FALSE(Icon.isNull());
  EXPECT_EQ(Icon.size(), QSize(64, 64));
  EXPECT_EQ(Icon.format(), QImage::Format_Indexed8);
  EXPECT_LE(Icon.colorCount(), 256);
  EXPECT_EQ(qAlpha(Icon.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(Icon.pixel(63, 63)), 0);
  const QColor Centre(Icon.pixel(32, 32));
  EXPECT_EQ(Centre.alpha(), 255);
  EXPECT_TRUE(Centre.red() > Centre.green() && Centre.green() > Centre.blue()) << "orange";
}

} // namespace
