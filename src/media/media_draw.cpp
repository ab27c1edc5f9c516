// Drawing into the 640x480 back buffer: clear, pictures, rectangles, blending.
#include "media/media_internal.h"

#include <algorithm>

namespace {

ImageSlot* ReadyImage(int image) {
    if (image < 1 || image > int(Media.images.size())) return nullptr;
    ImageSlot* slot = &Media.images[image - 1];
    if (!slot->texture) {
        FinishDecodedLoads();
        slot = &Media.images[image - 1];
        if (!slot->texture) return nullptr;
    }
    return slot;
}

// The whole picture drawn with every pixel solid, for draws that ignore the
// alpha channel. Rarely wanted, so its pixels are decoded again when first asked for.
SDL_Texture* OpaqueTexture(ImageSlot& slot) {
    if (!slot.opaque) {
        SDL_Surface* copy = DecodePicture(slot.path);
        if (!copy) return nullptr;
        for (int y = 0; y < copy->h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
            for (int x = 0; x < copy->w; ++x) row[x] |= 0xFF000000u;
        }
        slot.opaque = SDL_CreateTextureFromSurface(Media.renderer, copy);
        SDL_FreeSurface(copy);
    }
    return slot.opaque;
}

void DrawTexture(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst, bool use_alpha, bool mirrored) {
    bool blended = Media.blend_mode == BlendMode::Alpha;
    SDL_SetTextureBlendMode(texture, (use_alpha || blended) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, Uint8(blended ? Media.blend_opacity : 255));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_RenderCopyEx(Media.renderer, texture, src, &dst, 0.0, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

} // namespace

bool CanDraw() { return Media.renderer && !DrawingOff(); }

void ClearScreen() {
    if (!CanDraw()) return;
    SDL_SetRenderDrawBlendMode(Media.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(Media.renderer, 0, 0, 0, 255);
    SDL_RenderClear(Media.renderer);
}

unsigned ColorOf(int r, int g, int b) {
    auto c = [](int v) { return unsigned(v < 0 ? 0 : v > 255 ? 255 : v); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

namespace {

// Draws the region (src_x, src_y, w, h) of a picture at (x, y): only the part of
// the region inside `part` (a box of the picture whose pixels start at the
// texture's top-left), each pixel at its place in the region.
void DrawPart(SDL_Texture* texture, const SDL_Rect& part, int x, int y, int src_x, int src_y, int w, int h,
              bool use_alpha, bool mirrored) {
    int left = std::max(0, part.x - src_x);
    int top = std::max(0, part.y - src_y);
    int right = std::min(w, part.x + part.w - src_x);
    int bottom = std::min(h, part.y + part.h - src_y);
    if (right <= left || bottom <= top) return;
    SDL_Rect src = {src_x + left - part.x, src_y + top - part.y, right - left, bottom - top};
    // Mirrored, the region's left column lands on its right edge.
    int dst_x = mirrored ? x + (w - right) : x + left;
    SDL_Rect dst = {dst_x, y + top, right - left, bottom - top};
    DrawTexture(texture, &src, dst, use_alpha, mirrored);
}

void DrawPicture(ImageSlot& slot, int x, int y, int src_x, int src_y, int w, int h, bool transparent, bool mirrored) {
    // Blended, the see-through pixels around the visible box change nothing.
    if (transparent || !slot.see_through) {
        DrawPart(slot.texture, slot.visible, x, y, src_x, src_y, w, h, transparent, mirrored);
    } else if (SDL_Texture* opaque = OpaqueTexture(slot)) {
        DrawPart(opaque, SDL_Rect{0, 0, slot.width, slot.height}, x, y, src_x, src_y, w, h, false, mirrored);
    }
}

} // namespace

void DrawImage(int x, int y, int image, int transparent) {
    if (!CanDraw()) return;
    ImageSlot* slot = ReadyImage(image);
    if (!slot) return;
    DrawPicture(*slot, x, y, 0, 0, slot->width, slot->height, transparent != 0, false);
}

void DrawImageRegion(int x, int y, int src_x, int src_y, int w, int h, int image, int transparent, int mirrored) {
    if (!CanDraw() || w <= 0 || h <= 0) return;
    ImageSlot* slot = ReadyImage(image);
    if (!slot) return;
    DrawPicture(*slot, x, y, src_x, src_y, w, h, transparent != 0, mirrored != 0);
}

void DrawRectangle(int x1, int y1, int x2, int y2, unsigned colour, int filled) {
    if (!CanDraw()) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x2 == x1 || y2 == y1) return;
    bool blended = Media.blend_mode == BlendMode::Alpha;
    SDL_SetRenderDrawBlendMode(Media.renderer, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(Media.renderer, Uint8(colour >> 16), Uint8(colour >> 8), Uint8(colour),
                           Uint8(blended ? Media.blend_opacity : 255));
    SDL_Rect rect = {x1, y1, x2 - x1, y2 - y1};
    if (filled) {
        SDL_RenderFillRect(Media.renderer, &rect);
    } else {
        SDL_RenderDrawRect(Media.renderer, &rect);
    }
}

void SetBlendMode(BlendMode mode, int opacity) {
    Media.blend_mode = mode == BlendMode::Alpha ? BlendMode::Alpha : BlendMode::Opaque;
    Media.blend_opacity = opacity < 0 ? 0 : opacity > 255 ? 255 : opacity;
}
