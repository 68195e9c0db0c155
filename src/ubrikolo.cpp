// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
#include "ubrikolo.h"

#include "platform/clock.h"
#include "platform/sysutils.h"

TGBoard* GBoard = nullptr;

namespace {

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor FormGrey = 0xF0F0F0;

TShape* Frame(TForm& Form, TColor Outline, int Left, int Top, int Width, int Height) {
  TShape* Shape = Form.Make<TShape>(Outline);
  Shape->SetBounds(Left, Top, Width, Height);
  return Shape;
}

TLabel* Heading(TForm& Form, int Left, int Top, const char* Caption) {
  TLabel* Label = Form.Make<TLabel>();
  Label->SetPosition(Left, Top);
  Label->SetCaption(Caption);
  return Label;
}

TLabel* Counter(TForm& Form, int Left, int Top) {
  TLabel* Label = Form.Make<TLabel>();
  Label->SetAutoSize(false);
  Label->SetBounds(Left, Top, 87, 20);
  Label->SetColor(clWhite);
  Label->SetCaption("0");
  return Label;
}

TPaintBox* PaintBox(TForm& Form, TColor Color, int Left, int Top, int Width, int Height) {
  TPaintBox* Box = Form.Make<TPaintBox>();
  Box->SetBounds(Left, Top, Width, Height);
  Box->Color = Color;
  return Box;
}

} // namespace

TGBoard::TGBoard() : TGame(static_cast<TDisplayOutputs&>(*this)) {
  SetCaption("Brikolo");
  SetFixedClientSize(373, 416);
  SetColor(FormGrey);
  SetFont(TFont{"Verdana", 12, true, clBlack});
  SetIcon();
  CreateControls();
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnClose = [this](TObject* Sender) { FormClose(Sender); };
  OnKeyDown = [this](TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
    FormKeyDown(Sender, Key, Shift);
  };
}

void TGBoard::CreateControls() {
  TForm& C = *this;
  S6 = Frame(C, clRed, 244, 237, 94, 25);
  S2 = Frame(C, clBlue, 215, 3, 154, 409);
  S4 = Frame(C, clRed, 244, 133, 94, 25);
  L9 = Counter(C, 248, 136);
  S1 = Frame(C, clBlue, 2, 3, 211, 409);
  PB1 = PaintBox(C, clBlack, 6, 6, 203, 403);
  PB1->OnPaint = [this](TObject* Sender) { PB1Paint(Sender); };
  L1 = Heading(C, 244, 11, "Nächster Stein");
  L2 = Heading(C, 243, 114, "Punkte");
  PB2 = PaintBox(C, clAqua, 256, 30, 67, 67);
  PB2->OnPaint = [this](TObject* Sender) { PB2Paint(Sender); };
  L5 = Heading(C, 243, 166, "Linien");
  S5 = Frame(C, clRed, 244, 184, 94, 25);
  L8 = Counter(C, 248, 187);
  L6 = Heading(C, 243, 219, "Spielstufe");
  L7 = Counter(C, 248, 240);
  L4 = Heading(C, 257, 283, "Spielende");
  L3 = Make<TLabel>();
  L3->SetPosition(224, 328);
  L3->SetFont(TFont{"Verdana", 12, false, clBlack});
  L3->SetCaption(
      "Steuerung:\r\nPfeiltasten links, \r\nrechts, abwärts\r\nLeertaste dreht das \r\nEinzelteil");

  MM1 = Make<TMainMenu>();
  M1 = Make<TMenuItem>(*MM1, "Ende", VK_ESCAPE, [this](TObject* Sender) { M1C(Sender); });
  M2 = Make<TMenuItem>(*MM1, "Neustart", 0, [this](TObject* Sender) { M2C(Sender); });
  SetMenu(*MM1);
}

void TGBoard::Reset() {
  ResetFields(PB1->Left(), PB1->Top());
  L4->Hide();
}

void TGBoard::ShowCounters() {
  L9->SetCaption(IntToStr(Score));
  L8->SetCaption(IntToStr(Lines));
  L7->SetCaption(IntToStr(Level));
}

void TGBoard::PostStart() {
  StartPending = true;
  PostMessageA(Handle(), WM_STARTGAME, 0, 0);
}

void TGBoard::FormCreate(TObject*) {
  Reset();
  DoubleBuffered = true;
  PostStart();
}

void TGBoard::FormClose(TObject*) { GameOver = true; }

void TGBoard::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
  if (GameOver || StartPending)
    return;
  switch (Key) {
  case VK_LEFT:
    MovePiece(pmLeft);
    break;
  case VK_RIGHT:
    MovePiece(pmRight);
    break;
  case VK_DOWN:
    MovePiece(pmDown);
    break;
  case VK_SPACE:
    MovePiece(pmRotate);
    break;
  default:
    break;
  }
}

void TGBoard::M1C(TObject*) {
  StopRequested = true;
  Close();
}

void TGBoard::M2C(TObject*) {
  StopRequested = true;
  Reset();
  ShowCounters();
  EmptyBoard();
  PB1->Canvas.Brush.Color = clBlack;
  PB1->Repaint();
  PostStart();
}

void TGBoard::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE) {
    StopRequested = true;
    Close();
    return;
  }
  TForm::WndProc(Message);
  // A start that an earlier one has already taken up, or one for a window
  // that has closed since (every restart clears GameOver before it posts).
  if (Message.Msg != WM_STARTGAME || !StartPending || GameOver)
    return;
  if (LoopRunning) {
    StartHeld = true; // the running loop leaves at its stop check
    return;
  }
  LoopRunning = true;
  do {
    StartPending = false;
    StartHeld = false;
    GameLoop();
  } while (StartHeld && !GameOver);
  LoopRunning = false;
}

std::uint32_t TGBoard::MillisecondsUntilDrop(std::uint32_t DropTimerStart) const {
  const std::uint32_t Elapsed = GetTickCount() - DropTimerStart;
  return Elapsed > DropDelay ? 0 : DropDelay + 1 - Elapsed;
}

void TGBoard::GameLoop() {
  StopRequested = false;
  Randomize();
  ChooseCurrentPiece(Random);
  ChooseNextPiece(Random);
  std::uint32_t T = GetTickCount();
  while (!GameOver) {
    // Sleep until a message arrives or the next drop falls due.
    Application.WaitMessage(MillisecondsUntilDrop(T));
    Application.ProcessMessages();
    if (StopRequested)
      break;
    if (GetTickCount() - T > DropDelay) {
      MovePiece(pmDown);
      T = GetTickCount();
    }
    if (Landed) {
      const TLanding Landing = Land(Random);
      if (Landing.GameOver) {
        L4->Show();
        break;
      }
      if (Landing.Removed > 0)
        ShowCounters();
    }
  }
}

namespace {

// The rectangle of cell (Row, Col) of a grid of Rows x Cols drawn over the
// paint box Box, Side pixels square, at the grid's pitch. One row
// and one column past the grid are accepted: their rectangles lie just
// outside it and only ever enlarge a repaint region.
void GridCellRect(std::int32_t Row, std::int32_t Col, std::int32_t Rows, std::int32_t Cols,
                  const TControl& Box, std::int32_t Side, TRect& R) {
  SetRect(R, -1, -1, -1, -1);
  if (Row < 0 || Row > Rows || Col < 0 || Col > Cols)
    return;
  R.Left = Col * (Box.Width() / Cols) + 1;
  R.Top = Row * (Box.Height() / Rows) + 1;
  R.Right = R.Left + Side;
  R.Bottom = R.Top + Side;
}

// A block: the rectangle filled with the brush, outlined with the pen, and a
// bump edge over the outline.
void DrawBlock(TCanvas& Canvas, TDeviceContext* Dc, TRect& R) {
  Canvas.Rectangle(R.Left, R.Top, R.Right, R.Bottom);
  DrawEdge(Dc, R, EDGE_BUMP, BF_RECT | BF_SOFT);
}

} // namespace

void TGBoard::CellRect(std::int32_t Row, std::int32_t Col, TRect& R) const {
  GridCellRect(Row, Col, RowCount, ColCount, *PB1, CellSize, R);
}

void TGBoard::PreviewCellRect(std::int32_t Row, std::int32_t Col, TRect& R) const {
  GridCellRect(Row, Col, PreviewSize, PreviewSize, *PB2, PreviewCellSize, R);
}

void TGBoard::PB1Paint(TObject*) {
  TCanvas& Canvas = PB1->Canvas;
  Canvas.Pen.Color = clRed;
  Canvas.Rectangle(0, 0, PB1->Width(), PB1->Height());
  TDeviceContext* const Dc = Canvas.Handle();
  for (std::int32_t Row = 0; Row < RowCount; ++Row)
    for (std::int32_t Col = 0; Col < ColCount; ++Col) {
      const std::int32_t Value = Board(Row, Col);
      if (Value <= 0)
        continue;
      Canvas.Brush.Color = BlockColors[Value];
      TRect R;
      CellRect(Row, Col, R);
      DrawBlock(Canvas, Dc, R);
    }
}

void TGBoard::PB2Paint(TObject*) {
  TCanvas& Canvas = PB2->Canvas;
  Canvas.Pen.Color = clRed;
  Canvas.Rectangle(0, 0, PB2->Width(), PB2->Height());
  // Before the first game has chosen a next piece there is nothing to show.
  if (NextColor < 1 || NextColor > ColorCount)
    return;
  TDeviceContext* const Dc = Canvas.Handle();
  const TShapeCells& Cells = Shapes[NextShape][NextRotation];
  Canvas.Brush.Color = BlockColors[NextColor];
  for (std::int32_t i = 0; i < PreviewSize; ++i)
    for (std::int32_t j = 0; j < PreviewSize; ++j) {
      if (Cells[i][j] <= 0)
        continue;
      TRect R;
      PreviewCellRect(i, j, R);
      DrawBlock(Canvas, Dc, R);
    }
}

void TGBoard::InvalidatePieceArea(std::int32_t Row, std::int32_t Col) {
  TRect Area;
  SetRectEmpty(Area);
  // The piece's grid, the row above it and a column on either side: every
  // cell it covered before a move or turn and covers after it.
  for (std::int32_t i = -1; i <= 3; ++i)
    for (std::int32_t j = -1; j <= 4; ++j) {
      TRect Cell;
      CellRect(Row + i, Col + j, Cell);
      UnionRect(Area, Area, Cell);
    }
  OffsetRect(Area, BoardLeft, BoardTop);
  InvalidateRect(Handle(), &Area, false);
}

void TGBoard::InvalidatePreview() {
  const TRect Area{PB2->Left(), PB2->Top(), PB2->Left() + PB2->Width(), PB2->Top() + PB2->Height()};
  InvalidateRect(Handle(), &Area, false);
}

void TGBoard::InvalidateBoard() {
  const TRect Area{BoardLeft, BoardTop, BoardLeft + PB1->Width(), BoardTop + PB1->Height()};
  InvalidateRect(Handle(), &Area, false);
}
