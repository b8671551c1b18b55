/*
 * Builds the SVG text of a chart scene by appending to one string. ChartSvg sets the order of the
 * elements, the Put functions write one element each, and these use PutAttribute, which picks the
 * form of a value by its type. Scene coordinates are written as they stand, the viewBox having the
 * scene's own width and height.
 */
#include "history/svg_chart.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "platform/cp1252_text.h"

namespace pw {

namespace {

// At most two decimals, none that are zero at the end.
void PutNumber(std::string& out, double value) {
  char buffer[64];
  // to_chars would write "nan" or "inf", which are no SVG numbers.
  if (!std::isfinite(value)) value = 0;
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string_view text(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
  while (text.size() > 1 && text.back() == '0') text.remove_suffix(1);
  // "12.50" has become "12.5" by now, and "3.00" has become "3.", which loses its point here.
  // Zeros before the point stay, since the loop stops at it: "100.00" gives "100".
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  // A small negative value such as -0.001 rounds to "-0.00" and is cut down to "-0".
  if (text == "-0") text = "0";
  out += text;
}

void PutColor(std::string& out, const SceneColor& c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '#';
  // Two digits per part, high half first: 255, 128, 0 gives #ff8000.
  for (std::uint8_t part : {c.r, c.g, c.b}) {
    out += kHex[part >> 4];
    out += kHex[part & 15];
  }
}

// Text content: UTF-8, the markup characters escaped, and the control
// characters XML does not allow as '?'.
void PutText(std::string& out, const std::string& cp1252) {
  for (char c : Cp1252ToUtf8(cp1252)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // The cast keeps the bytes of a UTF-8 sequence, negative where char is signed, from counting
      // as control characters. A line break becomes '?' too.
      default: out += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? '?' : c;
    }
  }
}

void PutPoints(std::string& out, const std::vector<ScenePoint>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) out += ' ';
    PutNumber(out, points[i].x);
    out += ',';
    PutNumber(out, points[i].y);
  }
}

// ` name="value"`: a number, a colour, or a word of our own (nothing in it
// to escape).
template <typename Value>
void PutAttribute(std::string& out, std::string_view name, const Value& value) {
  out += ' ';
  out += name;
  out += "=\"";
  // The branch is chosen at compile time, as the += of the last one would not compile for a
  // colour. An int takes the number branch, so 3 is written as "3".
  if constexpr (std::is_same_v<Value, SceneColor>)
    PutColor(out, value);
  else if constexpr (std::is_arithmetic_v<Value>)
    PutNumber(out, value);
  else
    out += value;
  out += '"';
}

void PutLine(std::string& out, const SceneLine& line, const char* id) {
  out += "<polyline";
  // The grid lines pass null and get no id; an id must be unique in the document.
  if (id) PutAttribute(out, "id", id);
  PutAttribute(out, "fill", "none");
  PutAttribute(out, "stroke", line.color);
  PutAttribute(out, "stroke-width", line.width);
  out += " points=\"";
  PutPoints(out, line.points);
  out += "\"/>\n";
}

void PutRect(std::string& out, const SceneRect& r) {
  out += "<rect";
  PutAttribute(out, "x", r.x);
  PutAttribute(out, "y", r.y);
  PutAttribute(out, "width", r.w);
  PutAttribute(out, "height", r.h);
  out += "/>\n";
}

void PutLabel(std::string& out, const SceneText& t) {
  static constexpr const char* kAnchors[] = {"start", "middle", "end"};
  out += "<text";
  PutAttribute(out, "x", t.x);
  PutAttribute(out, "y", t.y);
  PutAttribute(out, "font-size", t.size);
  // The index is the enumerator's value, so the order of kAnchors must follow that of the anchor
  // type.
  PutAttribute(out, "text-anchor", kAnchors[static_cast<int>(t.anchor)]);
  PutAttribute(out, "fill", t.color);
  out += t.bold ? " font-weight=\"bold\">" : ">";
  PutText(out, t.text);
  out += "</text>\n";
}

}  // namespace

std::string ChartSvg(const ChartScene& scene) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(scene.width) +
         "\" height=\"" + std::to_string(scene.height) + "\" viewBox=\"0 0 " +
         std::to_string(scene.width) + " " + std::to_string(scene.height) +
         "\" font-family=\"sans-serif\">\n";
  // SVG paints in document order: the background has to come first, then the grid, the bars, the
  // quote's line with its last point, and the texts on top.
  out += "<rect width=\"100%\" height=\"100%\"";
  PutAttribute(out, "fill", kChartBackground);
  out += "/>\n";
  for (const SceneLine& line : scene.grid) PutLine(out, line, nullptr);
  out += "<g id=\"volume\"";
  // The rects carry no fill of their own and inherit this one from the group.
  PutAttribute(out, "fill", kChartBars);
  out += ">\n";
  for (const SceneRect& bar : scene.bars) PutRect(out, bar);
  out += "</g>\n";
  PutLine(out, scene.quote, "quote");
  // A scene without a last point gets no dot.
  if (scene.last) {
    out += "<circle";
    PutAttribute(out, "cx", scene.last->x);
    PutAttribute(out, "cy", scene.last->y);
    PutAttribute(out, "r", 3);
    PutAttribute(out, "fill", scene.quote.color);
    out += "/>\n";
  }
  for (const SceneText& text : scene.texts) PutLabel(out, text);
  out += "</svg>\n";
  return out;
}

}  // namespace pw
