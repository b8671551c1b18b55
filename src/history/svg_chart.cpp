#include "history/svg_chart.h"

#include <charconv>
#include <cmath>

#include "platform/cp1252_text.h"

namespace pw {

namespace {

// At most two decimals, none that are zero at the end.
void PutNumber(std::string& out, double value) {
  char buffer[64];
  if (!std::isfinite(value)) value = 0;
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string_view text(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
  while (text.size() > 1 && text.back() == '0') text.remove_suffix(1);
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  if (text == "-0") text = "0";
  out += text;
}

void PutColor(std::string& out, const SceneColor& c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '#';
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

void PutLine(std::string& out, const SceneLine& line, const char* id) {
  out += "<polyline";
  if (id) out += std::string(" id=\"") + id + "\"";
  out += " fill=\"none\" stroke=\"";
  PutColor(out, line.color);
  out += "\" stroke-width=\"";
  PutNumber(out, line.width);
  out += "\" points=\"";
  PutPoints(out, line.points);
  out += "\"/>\n";
}

void PutRect(std::string& out, const SceneRect& r) {
  out += "<rect x=\"";
  PutNumber(out, r.x);
  out += "\" y=\"";
  PutNumber(out, r.y);
  out += "\" width=\"";
  PutNumber(out, r.w);
  out += "\" height=\"";
  PutNumber(out, r.h);
  out += "\"/>\n";
}

void PutLabel(std::string& out, const SceneText& t) {
  static constexpr const char* kAnchors[] = {"start", "middle", "end"};
  out += "<text x=\"";
  PutNumber(out, t.x);
  out += "\" y=\"";
  PutNumber(out, t.y);
  out += "\" font-size=\"";
  PutNumber(out, t.size);
  out += "\" text-anchor=\"";
  out += kAnchors[static_cast<int>(t.anchor)];
  out += "\" fill=\"";
  PutColor(out, t.color);
  out += t.bold ? "\" font-weight=\"bold\">" : "\">";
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
  out += "<rect width=\"100%\" height=\"100%\" fill=\"";
  PutColor(out, kChartBackground);
  out += "\"/>\n";
  for (const SceneLine& line : scene.grid) PutLine(out, line, nullptr);
  out += "<g id=\"volume\" fill=\"";
  PutColor(out, kChartBars);
  out += "\">\n";
  for (const SceneRect& bar : scene.bars) PutRect(out, bar);
  out += "</g>\n";
  PutLine(out, scene.quote, "quote");
  if (scene.last) {
    out += "<circle cx=\"";
    PutNumber(out, scene.last->x);
    out += "\" cy=\"";
    PutNumber(out, scene.last->y);
    out += "\" r=\"3\" fill=\"";
    PutColor(out, scene.quote.color);
    out += "\"/>\n";
  }
  for (const SceneText& text : scene.texts) PutLabel(out, text);
  out += "</svg>\n";
  return out;
}

}  // namespace pw
