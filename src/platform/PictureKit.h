#pragma once
// Picture kit: loading, scaling and masked drawing of pictures as large as a whole
// sectional chart. Every operation works on whole rows or whole pictures and spreads
// big jobs over the processor's cores; none touches pixels one call at a time.
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/PictureMemory.h"

// Reads a picture file into a 32-bit picture (QImage::Format_RGB32). JPEG files are
// decoded straight into the picture's memory; other files go through Qt's readers.
// Returns a null picture when the file cannot be read, with the reason in *error; a JPEG
// whose data end before its last row is refused too, rather than filled out with grey.
// *noMemory tells whether it was the memory for the picture that could not be had.
QImage LoadPicture(const QString& path, QString* error = nullptr, bool* noMemory = nullptr);

// A copy of the picture resampled to exactly w x h pixels (null when either is 0 or
// less, or when its memory cannot be had even once room is made). Smooth: each target pixel averages the source area it covers (Qt's smooth,
// multithreaded scaling); fast picks the nearest pixel instead. The same size gives the
// picture itself, shared.
QImage ScalePicture(const QImage& pic, int w, int h, bool fast = false);

// Draws the source rectangle (sx, sy, sw, sh) of pic, resampled to dw x dh, into dest
// at (dx, dy) through the grey-level mask, which has the size of pic: where the mask
// is 0 (black) the picture's pixel replaces dest's, where it is 255 (white) dest stays,
// grey levels blend in proportion. Parts outside dest are cut off. Returns false and
// draws nothing when either picture is null, their sizes differ or a rectangle is
// empty. dest must be a 32-bit picture.
bool DrawPictureMask(QImage& dest, const QImage& pic, const QImage& mask, int sx, int sy, int sw,
                     int sh, int dx, int dy, int dw, int dh);

namespace PictureKit {

// A new picture whose memory is already mapped, so that filling it runs at copying speed.
// Its content is undefined; null when its memory cannot be had. Big pictures reuse the
// memory of big pictures freed before (see IdleMemory); fresh memory is mapped on several
// cores, in huge pages where the system offers them.
QImage NewPicture(int w, int h, QImage::Format format = QImage::Format_RGB32);

// The picture memory's calls that the rest of the program makes (PictureMemory.h).
using PictureMemory::GiveBackIdleMemory;
using PictureMemory::GiveBackIdleMemoryOnReturn;
using PictureMemory::IdleMemory;
using PictureMemory::LimitHelpers;
using PictureMemory::PretendMemoryLimit;
using PictureMemory::ReleaseLater;
using PictureMemory::WaitForReleases;

// Makes dest an unshared copy of src, reusing dest's memory when it has src's size and
// format and nothing else shares it. Copies on several cores.
void CopyPicture(QImage& dest, const QImage& src);

// A picture drawn over another at its natural size, its top-left corner at (x, y): either
// a premultiplied ARGB picture, source over, or a 32-bit picture through a grey-level mask
// of its size (255 clear, 0 opaque), as DrawPictureMask draws it.
struct Layer {
  const QImage* premultiplied = nullptr;
  const QImage* colours = nullptr;
  const QImage* mask = nullptr;
  int x = 0, y = 0;
};
// CopyPicture with the layer drawn over the copy, each row right after it is copied while
// it is still in the cache: the same pixels as the copy followed by BlendPremultiplied or
// DrawPictureMask, in one pass over the memory.
void CopyPicture(QImage& dest, const QImage& src, const Layer& layer);

// The source rectangle of pic as a premultiplied ARGB picture whose opacity is
// 255 - mask (the mask's grey level), resampled to w x h. Null on the same faults as
// DrawPictureMask.
QImage MaskedToPremultiplied(const QImage& pic, const QImage& mask, const QRect& source, int w,
                             int h);

// Draws a premultiplied ARGB picture at its natural size into the 32-bit picture dest
// at (x, y), over what is there (source over), cut off at dest's edges.
void BlendPremultiplied(QImage& dest, const QImage& src, int x, int y);

// A premultiplied ARGB picture and where its top-left corner goes.
struct Placed {
  const QImage* image = nullptr;
  int x = 0, y = 0;
};
// Draws the pictures at their natural sizes into the 32-bit picture dest, each over what is
// there and over the ones before it (source over, in list order), cut off at dest's edges.
// Bands of dest are done on several cores; every pixel still sees the list in order.
void BlendInOrder(QImage& dest, const std::vector<Placed>& items);

// The rectangle r of pic as a picture of its own over pic's memory: no pixel is copied. It
// keeps pic's memory alive and is read-only (drawing on it copies it first); its size and
// metadata are those pic.copy(r) would have. Null unless pic is a 32-bit picture that
// holds all of r.
QImage SharedPart(const QImage& pic, const QRect& r);

// Runs fn(begin, end) over [0, n) in slices on this thread and the helper threads shared by
// the picture kit; small jobs (below minPerSlice items a slice) run here alone. Helpers
// that cannot be made are done without: every slice runs, on this thread if need be.
void ParallelFor(int n, int minPerSlice, const std::function<void(int, int)>& fn);

}  // namespace PictureKit
