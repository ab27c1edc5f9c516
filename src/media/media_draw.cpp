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

// The picture drawn with every pixel solid, for draws that ignore the alpha channel.
SDL_Texture* OpaqueTexture(ImageSlot& slot) {
    if (!slot.pixels_for_opaque) return slot.texture;
    if (!slot.opaque) {
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(slot.pixels_for_opaque, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!copy) return slot.texture;
        for (int y = 0; y < copy->h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
            for (int x = 0; x < copy->w; ++x) row[x] |= 0xFF000000u;
        }
        slot.opaque = SDL_CreateTextureFromSurface(Media.renderer, copy);
        SDL_FreeSurface(copy);
        if (!slot.opaque) return slot.texture;
    }
    return slot.opaque;
}

void DrawTexture(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst, bool use_alpha, bool mirrored) {
    bool blended = Media.blend_mode == 1;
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

void DrawImage(int x, int y, int image, int transparent) {
    if (!CanDraw()) return;
    ImageSlot* slot = ReadyImage(image);
    if (!slot) return;
    SDL_Rect dst = {x, y, slot->width, slot->height};
    if (transparent) {
        DrawTexture(slot->texture, nullptr, dst, true, false);
    } else {
        DrawTexture(OpaqueTexture(*slot), nullptr, dst, false, false);
    }
}

void DrawImageRegion(int x, int y, int src_x, int src_y, int w, int h, int image, int transparent, int mirrored) {
    if (!CanDraw() || w <= 0 || h <= 0) return;
    ImageSlot* slot = ReadyImage(image);
    if (!slot) return;
    // Only the part of the region inside the picture is drawn, at its place in the region.
    int left = src_x < 0 ? -src_x : 0;
    int top = src_y < 0 ? -src_y : 0;
    int right = std::min(w, slot->width - src_x);
    int bottom = std::min(h, slot->height - src_y);
    if (right <= left || bottom <= top) return;
    SDL_Rect src = {src_x + left, src_y + top, right - left, bottom - top};
    // Mirrored, the region's left column lands on its right edge.
    int dst_x = mirrored ? x + (w - right) : x + left;
    SDL_Rect dst = {dst_x, y + top, right - left, bottom - top};
    SDL_Texture* texture = transparent ? slot->texture : OpaqueTexture(*slot);
    DrawTexture(texture, &src, dst, transparent != 0, mirrored != 0);
}

void DrawRectangle(int x1, int y1, int x2, int y2, unsigned colour, int filled) {
    if (!CanDraw()) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x2 == x1 || y2 == y1) return;
    bool blended = Media.blend_mode == 1;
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

void SetBlendMode(int mode, int opacity) {
    Media.blend_mode = mode == 1 ? 1 : 0;
    Media.blend_opacity = opacity < 0 ? 0 : opacity > 255 ? 255 : opacity;
}
