// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The rules of the game on plain data: the field, the moving and the next
// piece, the counters, and the operations that change them. Nothing here knows
// of the window; what must be repainted leaves through TDisplayOutputs.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>

inline constexpr std::int32_t RowCount = 20;
inline constexpr std::int32_t ColCount = 10;
inline constexpr std::int32_t ColorCount = 10;
inline constexpr std::int32_t CellSize = 21;
inline constexpr std::int32_t PreviewSize = 4;
inline constexpr std::int32_t PreviewCellSize = 17;
inline constexpr std::int32_t PointsPerRow = 10;
inline constexpr std::int32_t BonusPerExtraRow = 20;
// The first user message number (0x400) plus one.
inline constexpr std::int32_t WM_STARTGAME = 1025;

inline constexpr std::int32_t HiddenRows = 4;
inline constexpr std::int32_t SpawnRow = -HiddenRows;
inline constexpr std::int32_t SpawnCol = 5;
inline constexpr std::int32_t ShapeCount = 7;
inline constexpr std::int32_t RotationCount = 4;
inline constexpr std::uint32_t FirstDropDelay = 400;
inline constexpr std::uint32_t DropDelayStep = 25;
inline constexpr std::uint32_t ShortestDropDelay = 25;
inline constexpr std::int32_t PointsPerLevel = 500;

// One rotation of one shape, [row][column]; 1 marks an occupied cell.
using TShapeCells = std::array<std::array<std::int16_t, PreviewSize>, PreviewSize>;

extern const std::array<std::array<TShapeCells, RotationCount>, ShapeCount> Shapes;

// Block colours as $00BBGGRR, indexed 1 to ColorCount; index 0 names no colour.
extern const std::array<std::uint32_t, ColorCount + 1> BlockColors;

// Raised to make a running game loop leave at its next check.
extern bool StopRequested;

enum TPieceMove : std::uint8_t { pmLeft = 0, pmRight = 1, pmDown = 2, pmRotate = 3 };

// The field's rows run from -HiddenRows (above the visible field) to RowCount - 1.
class TBoard {
public:
  std::int32_t& operator()(std::int32_t Row, std::int32_t Col) { return Cells[Row + HiddenRows][Col]; }
  std::int32_t operator()(std::int32_t Row, std::int32_t Col) const { return Cells[Row + HiddenRows][Col]; }
  friend bool operator==(const TBoard&, const TBoard&) = default;

private:
  std::array<std::array<std::int32_t, ColCount>, RowCount + HiddenRows> Cells{};
};

// What the rules ask the window to repaint; they never draw themselves.
class TDisplayOutputs {
public:
  virtual void InvalidatePieceArea(std::int32_t Row, std::int32_t Col) = 0;
  virtual void InvalidatePreview() = 0;
  virtual void InvalidateBoard() = 0;

protected:
  ~TDisplayOutputs() = default;
};

// A source of uniform random integers: Random(k) lies in 0 .. k - 1.
template <typename F>
concept TRandomSource = requires(F& Random, std::int32_t Count) {
  { Random(Count) } -> std::convertible_to<std::int32_t>;
};

// What a landing came to: the end of the game, or the rows it removed (none
// or more) before the next piece came in.
struct TLanding {
  bool GameOver = false;
  std::int32_t Removed = 0;
};

class TGame {
public:
  explicit TGame(TDisplayOutputs& Outputs) : Outputs(Outputs) {}

  TBoard Board;
  std::int32_t PieceCol = 0;
  std::int32_t PieceRow = 0;
  std::int32_t BoardLeft = 0;
  std::int32_t BoardTop = 0;
  std::int32_t Score = 0;
  std::int32_t Lines = 0;
  std::int32_t Level = 0;
  std::uint32_t DropDelay = 0;
  bool Landed = false;
  bool GameOver = false;
  std::int32_t CurShape = 0;
  std::int32_t CurRotation = 0;
  std::int32_t CurColor = 0;
  std::int32_t NextShape = 0;
  std::int32_t NextRotation = 0;
  std::int32_t NextColor = 0;

  // Sets the reset fields, in their order (see there); the board is not touched.
  void ResetFields(std::int32_t FieldLeft, std::int32_t FieldTop);
  // Empties every row, the hidden ones included.
  void EmptyBoard();

  bool CanPlace(const TShapeCells& Cells, std::int32_t Row, std::int32_t Col) const;
  void PlacePiece(const TShapeCells& Cells, std::int32_t Row, std::int32_t Col, bool Redraw);
  void ErasePiece(const TShapeCells& Cells, std::int32_t Row, std::int32_t Col);
  void MovePiece(TPieceMove Move);

  std::int32_t ClearFullRows();
  // Score, rows, level and delay after a landing that removed Removed > 0 rows.
  void ApplyScore(std::int32_t Removed);

  template <TRandomSource R> void ChooseCurrentPiece(R&& Random) {
    CurShape = Random(ShapeCount);
    CurRotation = Random(RotationCount);
    CurColor = Random(ColorCount) + 1;
  }
  // The preview shows the next piece: it is repainted wherever one is chosen.
  template <TRandomSource R> void ChooseNextPiece(R&& Random) {
    NextShape = Random(ShapeCount);
    NextRotation = Random(RotationCount);
    NextColor = Random(ColorCount) + 1;
    Outputs.InvalidatePreview();
  }
  // The next piece becomes the moving one, at the spawn position, and a new
  // next piece is chosen. It is written into the board at its first move.
  template <TRandomSource R> void SpawnNextPiece(R&& Random) {
    ToSpawnPosition();
    Landed = false;
    CurShape = NextShape;
    CurRotation = NextRotation;
    CurColor = NextColor;
    ChooseNextPiece(Random);
  }

  // Everything that follows a landing of the moving piece. A piece that comes
  // to rest while the top row of its grid is above the field ends the game,
  // whatever its cells: it stays where it is and nothing is removed. Else the
  // full rows go and are scored, and the next piece comes in.
  template <TRandomSource R> TLanding Land(R&& Random) {
    if (PieceRow < 0) {
      GameOver = true;
      return {.GameOver = true};
    }
    const std::int32_t Removed = ClearFullRows();
    if (Removed > 0)
      ApplyScore(Removed);
    SpawnNextPiece(Random);
    return {.Removed = Removed};
  }

private:
  // The moving piece's grid at the top of the hidden rows, its left edge at
  // the spawn column: where every piece comes in.
  void ToSpawnPosition() {
    PieceRow = SpawnRow;
    PieceCol = SpawnCol;
  }

  TDisplayOutputs& Outputs;
};
