#include "vcl/form_builder.h"

#include "vcl/exceptions.h"

#include <QByteArray>
#include <QFile>

// The definitions are compiled in as Qt resources under forms/.
std::string LoadFormResource(const std::string& name)
{
    QFile file(QString::fromStdString(":/forms/" + name));
    if (!file.open(QIODevice::ReadOnly))
        throw EFormError("Resource " + name + " not found");
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
