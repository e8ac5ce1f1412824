// The full-size profile of the dish: the parabola from the vertex to the
// rim and the rectangle around it, drawn in points with the dish axis
// along the top edge, so that the printed cut-out gauges the surface.
#include "dish/dish.h"

#include "drawing/pen.h"
#include "postscript/template_lines.h"
#include "postscript/template_file.h"
#include "companions/companions.h"
#include "console/console.h"
#include "console/units.h"

#include <limits>
#include <ostream>
#include <sstream>
#include <string>

namespace {

const char* const stars = "**********************************************";  // 46

}  // namespace

std::optional<std::int16_t> template_radius(double diameter)
{
    double radius = diameter * points_per_mm / 2;
    // The radius is held in 16 bits; truncation toward zero keeps every
    // radius below 32768 points.
    if (!(radius >= 0 && radius < std::numeric_limits<std::int16_t>::max() + 1.0))
        return std::nullopt;
    return static_cast<std::int16_t>(radius);
}

void Dish::PS_template(const CompanionOptions& options)
{
    std::optional<std::int16_t> prad = template_radius(diameter);
    if (!prad) {
        console().out << "\n *** No template: a dish this large (a radius over 32767 points,"
                      << "\n *** a diameter of about 23 metres or more) cannot be drawn\n";
        return;
    }
    TemplateFile t = open_template(TemplateKind::dish);
    write_template_files(t, options, [&](std::ostream& os) { return write_template(os, t.descriptor, t.units); });
}

Drawing Dish::write_template(std::ostream& os, const std::string& descriptor, UnitSystem shown) const
{
    Pen pen(os);
    const Point offset(50, 260);
    const std::int16_t prad = template_radius(diameter).value_or(0);
    const double pa = focal_length * 4 * points_per_mm;

    ps_header(os, TemplateKind::dish);
    os << template_line::dish_title << shown_length(diameter, shown) << template_line::dish_title_end << "\n"
       << "% with f/d = " << f_over_D << " and focal length = " << shown_length(focal_length, shown) << "\n";
    ps_identification(os, descriptor);
    os << "% Print on PostScript printer\n"
       << "% cut along the curve,\n"
       << "% and use it as a template for the dish.\n\n\n"
       << "%\n";
    ps_in_procedure(os);
    ps_mm_procedure(os);
    ps_scale_block(os);
    os << "% DISH " << stars << "\n\n";
    pen.translate(offset.xc, offset.yc);
    os << "% DISH\n";
    pen.gsave();
    pen.newpath();
    pen.move(0, 0);

    // x is the depth of the surface below the vertex at radius i, y minus
    // the radius, both in points. The counter is wider than the 16-bit
    // radius so that the loop ends even at the largest radius.
    pen.unit(Pen::points);
    double curvature = 0;
    for (int i = 0; i <= prad; ++i) {
        double i_d = i;
        curvature = i_d * i_d / pa;
        pen.line(curvature, -i);
    }
    pen.stroke(" \n\n");

    // The box from the rim depth at the rim to the vertex on the axis.
    const int bottom = -prad;
    pen.newpath();
    pen.move(curvature, bottom);
    pen.line(curvature, 0, " \n");
    pen.line(0, 0, " \n");
    pen.line(0, bottom);
    pen.line(curvature, bottom);
    pen.stroke();

    pen.unit(Pen::mm);
    pen.font("Helvetica-Bold", 14);
    // The label gives the diameter in mm whatever the units setting.
    std::ostringstream title;
    title.copyfmt(os);
    title << "Template for " << diameter << "mm dish with f/d = " << f_over_D << " ";
    pen.text(-25, -25, title.str());
    os << "-25 mm  -35 mm moveto\n"
       << "  \n"
       << "% END DISH " << stars << "\n";
    pen.grestore();
    pen.showpage();
    os << "%\n";
    return pen.finish(title.str());
}
