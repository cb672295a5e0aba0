#pragma once

#include <cairo.h>
#include <pugixml.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class COpcPackage;

// Decoded pictures of the open presentations, by package reading and part,
// and the surfaces made from them, kept within a budget of memory:
// KeepAsDrawn() keeps a picture only as large as the last drawing drew it
// (halved as often as that allows; drawn larger later, it is decoded anew),
// and past the budget Trim() forgets those used longest ago, which are
// decoded again when next drawn. A
// picture whose header claims more pixels than a screen can show is refused
// before it is decoded; one that cannot be decoded is left out with one line
// in the log and not tried again.
class CPictureCache
{
public:
    // The largest picture decoded: twice the widest screen on a side, and
    // 64 Mpixel (256 MB decoded), which still takes a 50-megapixel photo.
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024;
    // The memory the kept surfaces may take: a slide of pictures fits many
    // times over.
    static constexpr size_t kBudgetBytes = size_t(256) << 20;

    CPictureCache() = default;
    CPictureCache(const CPictureCache&) = delete;
    CPictureCache& operator=(const CPictureCache&) = delete;
    ~CPictureCache();

    // The picture of `part` (PNG, JPEG, GIF, BMP, TIFF, EMF or WMF) as an ARGB32 surface
    // owned by the cache until Clear() (laid out text keeps it); null when
    // it cannot be shown.
    cairo_surface_t* Surface(COpcPackage& package, const std::string& part);
    // The picture an a:blip of `part` shows, owned by the cache until the
    // next Trim() or Clear(): its r:embed, or, when that is an SVG or a
    // metafile that cannot be drawn, the PNG the file keeps beside it (the
    // blip's other embeds); null, with one line in the log, when there is
    // none. Given the
    // pixels the whole picture will cover, a picture not decoded yet is
    // decoded only as large as that needs (halved as Reduced() would).
    cairo_surface_t* Blip(COpcPackage& package, const std::string& part, pugi::xml_node blip,
                          double wantedWidth = 0, double wantedHeight = 0);
    // Decodes the raster picture Blip() would show, at the size it would
    // decode it, on a helper thread: the show asks this for the slides
    // ahead, so their drawing finds their pictures decoded. A Blip() of a
    // picture being decoded so waits for it. A picture that cannot be
    // decoded is left for Blip() to log, and not tried ahead again. What is
    // decoded ahead stays within the budget: room is made only from
    // pictures no drawing holds, and a picture that finds none is left for
    // its drawing, as is all where no thread can be had.
    void Prefetch(COpcPackage& package, const std::string& part, pugi::xml_node blip,
                  double wantedWidth, double wantedHeight);
    // `picture` halved as often as drawing it at `scale` of its size allows
    // (so the scale left is 0.5 or more and a short filter samples it well);
    // `picture` itself when scale is 0.5 or more. A picture kept smaller
    // than its file's and drawn larger than kept comes back decoded anew,
    // larger than `picture` (owned by the cache until the next Trim()).
    cairo_surface_t* Reduced(cairo_surface_t* picture, double scale);
    // A surface `make` makes from `picture` (recoloured, ...), made once per
    // `key` and kept as long as `picture`; `make` may return null.
    cairo_surface_t* Derived(cairo_surface_t* picture, const std::string& key,
                             const std::function<cairo_surface_t*(cairo_surface_t*)>& make);
    // The size of a picture of this cache in points, at the resolution its
    // file states (96 pixels per inch when it states none).
    static void SizeInPoints(cairo_surface_t* picture, double& width, double& height);
    // How many times a picture of `width` x `height` pixels is halved to be
    // drawn at `wantedWidth` x `wantedHeight` pixels: the fewest that leave
    // a scale of a half or more, as Reduced() halves; none when not known.
    static int HalvingsFor(long long width, long long height, double wantedWidth,
                           double wantedHeight);
    // Forgets every picture (a presentation was closed or reloaded).
    void Clear();
    // Forgets the surfaces used longest ago until the rest fit the budget.
    // Called where no surface of the cache is held (between shapes).
    void Trim();
    // Keeps each picture only as large as the drawing since the last call
    // drew it: a picture drawn at two sizes stays at the larger. Called when
    // a drawing ends.
    void KeepAsDrawn();
    void SetBudget(size_t bytes) { m_budget = bytes; }
    // The memory the kept surfaces take.
    size_t KeptBytes() const;
    // How many pictures the helper thread has set out to decode.
    int DecodedAhead() const;
    // Milliseconds spent decoding pictures and making their derived
    // surfaces since the cache was made, for timing a drawing.
    double DecodingMilliseconds() const { return m_decodingMs; }
    // The file a package was read from, named by the log lines of its
    // pictures that cannot be shown. A package read again since it was last
    // named loses what was kept of its last reading.
    void NameFile(const COpcPackage& package, const std::string& fileName);

private:
    // " of FILE" for the log, or nothing when the file is not known.
    std::string OfFile(const COpcPackage& package) const;

    // `quiet`: a picture that cannot be shown is not logged (another
    // stands in for it).
    cairo_surface_t* SurfaceLocked(COpcPackage& package, const std::string& part,
                                   double wantedWidth, double wantedHeight, bool quiet = false);
    // Writes `line` to the log unless it was written before.
    void LogOnce(const std::string& line);

    static constexpr int kUnused = 1 << 30;
    struct Kept
    {
        cairo_surface_t* surface = nullptr;
        size_t bytes = 0;
        unsigned long long used = 0; // when last asked for
        bool held = false;           // by laid out text: never trimmed
        int halvings = 0;            // of the file's picture, to the size kept
        // The fewest halvings of the kept size a drawing since the last
        // Trim() asked for.
        int finest = kUnused;
        // Read from, to decode it anew larger.
        const COpcPackage* package = nullptr;
        // Decoded ahead and not asked for yet: the helper makes no room
        // from it.
        bool ahead = false;
    };
    // A part of one reading of a package (COpcPackage::Identity()).
    using Name = std::pair<unsigned long long, std::string>;
    // The kept picture of `surface`, or null when it is none.
    Kept* PictureOf(cairo_surface_t* surface);
    // Keeps the picture of `name` as its level `halvings` times halved.
    void Shrink(const Name& name, Kept& kept, int halvings);
    Kept Keep(cairo_surface_t* surface);
    // Forgets what was made from `surface`, and what was made from that.
    void ForgetDerived(cairo_surface_t* surface);
    // The helper thread's loop: decodes what Prefetch() queued.
    void DecodeAhead();
    // Starts the helper thread unless it runs; where none can be had, what
    // is queued is left for the drawing.
    void StartHelper();
    // A kept picture asked for.
    cairo_surface_t* Use(Kept& kept);
    // Forgets the surface asked for longest ago of those asked for before
    // `before` (sparing those decoded ahead, when `spareAhead`); false when
    // there is none.
    bool ForgetOldest(unsigned long long before, bool spareAhead);
    // Forgets what was kept of one reading of a package.
    void ForgetReading(unsigned long long identity);

    std::map<Name, Kept> m_surfaces;
    std::map<std::pair<cairo_surface_t*, std::string>, Kept> m_derived;
    std::map<unsigned long long, std::string> m_fileNames;
    // The reading of each package named last.
    std::map<const COpcPackage*, unsigned long long> m_readings;
    // The name of each kept picture's surface.
    std::map<cairo_surface_t*, Name> m_names;
    // Surfaces replaced while a drawing may still hold them.
    std::vector<cairo_surface_t*> m_retired;
    // The lines logged: kept over Clear(), as a reloaded file is the same.
    std::set<std::string> m_logged;
    size_t m_budget = kBudgetBytes;
    size_t m_bytes = 0;
    unsigned long long m_uses = 0;
    // What was asked for before this was not held at the last Trim(), so
    // the helper may forget it.
    unsigned long long m_unheldBefore = 0;
    // The helper thread decodes ahead while the window's thread draws.
    mutable std::recursive_mutex m_lock;
    double m_decodingMs = 0;

    // Pictures queued for the helper thread, with their bytes and size.
    struct Ahead
    {
        Name name;
        const COpcPackage* package = nullptr;
        std::string bytes;
        double wantedWidth = 0, wantedHeight = 0;
    };
    std::deque<Ahead> m_ahead;
    // Queued or being decoded; told apart from what Clear() forgot by
    // the generation they were queued in.
    std::set<Name> m_pending;
    // Those the helper could not decode: left for the drawing to log.
    std::set<Name> m_failedAhead;
    int m_decodedAhead = 0;
    unsigned long long m_generation = 0;
    std::condition_variable_any m_decoded;
    std::thread m_helper;
    bool m_helperRunning = false;
};
