// SPDX-FileCopyrightText: 2026 the Brikolo developers
// SPDX-License-Identifier: MIT
// The loop of a backend that keeps its own queue of messages and input, as
// the null backend and the browser's do: the application's members, the
// form's window as far as the loop needs one, and the paint of what waits
// once the queue is delivered, as a window system paints once no other
// message waits. The backend's native.h includes this header and derives its
// TForm::TImpl from TQueuedForm; queued_loop.cpp is compiled with it.
#pragma once

#include "platform/backend.h"
#include "platform/shared/queue.h"

struct TApplication::TImpl {
  TMessageQueue Queue;
  bool Terminated = false;
};

struct TQueuedForm {
  bool Shown = false;
  // What waits for the next paint, in logical pixels.
  TRect Invalid;
};

// Adds the logical area of the client area to what waits for the next paint.
void AddToPaint(TForm& Form, const TRect& Area);
// Shows the form, laid out, and all of it waiting for a paint.
void ShowForm(TForm& Form);
// Paints what waits for it on a shown form, and then nothing waits.
void PaintWaiting(TForm& Form);

// What such a backend defines for the loop:
// What the window system holds for the program: set up by Initialize, let go
// of by Shutdown.
void StartSystem();
void EndSystem();
// Returns once input may have arrived; false where none can come any more,
// which ends Run's loop.
bool AwaitInput();
// Moves the input that has arrived for the form into the queue.
void TakeInput(TForm& Form);
// Lays the form out at the window system's present scale: when it is shown
// and at each queued rescale.
void LayOut(TForm& Form);
// Paints the logical area Area of the form's client area now: ComposePaint
// on the backend's surface.
void PaintArea(TForm& Form, const TRect& Area);
