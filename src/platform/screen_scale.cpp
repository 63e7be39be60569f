#include "platform/screen_scale.h"

#include <QGuiApplication>
#include <QStringList>
#include <QtGlobal>
#include <cmath>

QString wholeScaleFactor(QStringView factor) {
    bool ok = false;
    // The same reading of the number as Qt's own.
    const double value = factor.toDouble(&ok);
    if (!ok || !(value > 0)) return factor.toString();
    if (!std::isfinite(value)) return QStringLiteral("1");
    return QString::number(std::max(1.0, std::floor(value + 0.5)), 'f', 0);
}

QString wholeScreenScaleFactors(QStringView factors) {
    QStringList settled;
    for (const QStringView entry : factors.split(u';')) {
        // "name=factor" names the screen; the last '=' parts the two, as Qt reads it.
        const qsizetype equals = entry.lastIndexOf(u'=');
        settled.append(equals < 0
                           ? wholeScaleFactor(entry)
                           : entry.left(equals + 1).toString() + wholeScaleFactor(entry.mid(equals + 1)));
    }
    return settled.join(u';');
}

namespace {

void settle(const char* name, QString (*whole)(QStringView)) {
    if (!qEnvironmentVariableIsSet(name)) return;
    qputenv(name, whole(qEnvironmentVariable(name)).toUtf8());
}

} // namespace

void settleWholeScaleFactors() {
    settle("QT_SCALE_FACTOR", wholeScaleFactor);
    settle("QT_SCREEN_SCALE_FACTORS", wholeScreenScaleFactors);
    // A policy in the environment would win over the one set here.
    qunsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}
