#include "cad/textos_cad.h"

#include "cadengine/cad_api.h"

#include <map>
#include <utility>

namespace vendrix {

namespace {

// Every identifier the engine asks a text for, as ranges (first, last).
constexpr std::pair<std::int32_t, std::int32_t> kFaixas[] = {
    {1, 1}, {3, 3}, {10, 11}, {101, 118}, {121, 128}, {131, 143},
    {151, 153}, {301, 304}, {401, 428}, {430, 435}, {441, 449}, {451, 452},
    {501, 503}, {1001, 1003}, {1011, 1023}, {3001, 3007}, {3051, 3052}, {3101, 3111},
    {3121, 3138}, {3141, 3142}, {3145, 3145}, {3151, 3155}, {3201, 3204}, {3210, 3216},
    {3221, 3223}, {3231, 3231}, {3235, 3244}, {3251, 3252}, {3271, 3281}, {3301, 3306},
    {3310, 3343}, {3345, 3347}, {3351, 3360}, {3371, 3377}, {3381, 3387}, {3391, 3392},
    {3401, 3406}, {3501, 3508}, {3521, 3532}, {3601, 3613}, {3701, 3707}, {3709, 3710},
    {3712, 3712}, {3801, 3809}, {3901, 3907}, {4001, 4011}, {4101, 4107}, {4110, 4113},
    {4151, 4155}, {4201, 4204}, {4301, 4308}, {4401, 4409}, {4420, 4421}, {4451, 4463},
    {4501, 4514}, {4601, 4613}, {4701, 4713}, {4801, 4805}, {4807, 4812}, {4831, 4836},
    {4851, 4851}, {4901, 4912}, {4951, 4951}, {5001, 5021}, {5101, 5112}, {5151, 5151},
    {5201, 5205}, {5207, 5218}, {5231, 5236}, {5241, 5245}, {5251, 5259}, {5261, 5267},
    {5271, 5279}, {5285, 5289}, {5291, 5298}, {5301, 5325}, {5351, 5362}, {5401, 5409},
    {5501, 5503}, {5601, 5617}, {5701, 5703}, {5801, 5815}, {5901, 5908}, {5951, 5957},
    {6001, 6021}, {6201, 6204}, {6211, 6223}, {6231, 6232}, {6241, 6251}, {6261, 6265},
    {6267, 6268}, {6271, 6273}, {6281, 6283}, {6291, 6295}, {6401, 6405}, {6411, 6417},
    {6421, 6423}, {6430, 6430}, {27151, 27155}, {27161, 27172}, {27182, 27185}, {27203, 27205},
    {27207, 27207}, {27210, 27214}, {27301, 27308}, {27321, 27325}, {27331, 27333}, {27341, 27343},
    {27400, 27407}, {27411, 27412}, {27415, 27417}, {27431, 27438}, {27441, 27441}, {27451, 27461},
    {27465, 27466}, {27468, 27471}, {27475, 27479}, {27481, 27489}, {27491, 27493}, {27495, 27495},
    {27501, 27504}, {27511, 27511}, {27514, 27519}, {27531, 27531}, {27535, 27535}, {27541, 27541},
    {27543, 27547}, {27561, 27564}, {27570, 27589}, {27600, 27604}, {27610, 27613}, {27615, 27616},
    {27621, 27623}, {27631, 27633}, {28481, 28483}, {28485, 28485}, {28501, 28509}, {28511, 28526},
    {28531, 28543}, {28601, 28611}, {28615, 28618}, {28651, 28670}, {28677, 28679}, {28681, 28688},
    {28690, 28699}, {28701, 28705}, {28708, 28732}, {28735, 28745}, {28751, 28754}, {28761, 28764},
    {28771, 28772}, {28781, 28783}, {28786, 28788}, {28793, 28798}, {29001, 29009}, {29011, 29012},
    {29052, 29054}, {29103, 29104}, {29199, 29199}, {29201, 29207}, {29211, 29219}, {29221, 29228},
    {29231, 29236}, {29241, 29248}, {29250, 29253}, {29258, 29259}, {29263, 29265}, {29271, 29277},
    {29281, 29282}, {29301, 29309}, {29311, 29312}, {29401, 29403}, {29405, 29407}, {29410, 29411},
    {29420, 29432}, {29441, 29445}, {29451, 29459}, {29601, 29609}, {29611, 29617}, {29621, 29652},};

// The texts the program gives in Portuguese.
const std::map<std::int32_t, const char*>& TextosPortugues() {
    static const std::map<std::int32_t, const char*> textos = {
        {107, "Nada a desfazer"},
        {108, "Nada a refazer"},
        {109, "Você sabia que..."},
        {110, "Arquivo de dicas não encontrado"},
        {111, "Não há nenhuma dica"},
        {3001, "OK"},
        {3002, "Cancelar"},
        {3003, "Ajuda"},
        {3004, "Nova"},
        {3005, "Apagar"},
        {3006, "Sair"},
        {3007, "Fechar"},
        {5301, "Imprimir"},
        {5302, "Dispositivo de Impressão"},
        {5303, "Nome :"},
        {5304, "Resolução :"},
        {5305, "Tam. Papel :"},
        {5306, "Área imprimível :"},
        {5307, "poleg."},
        {5308, "mm"},
        {5309, "Trocar..."},
        {5310, "Área impressão"},
        {5311, "Extendida"},
        {5312, "Tela"},
        {5313, "Papel"},
        {5314, "Janela"},
        {5315, "<Marcar"},
        {5316, "Escala de Impressão"},
        {5317, "Unid. desenho"},
        {5318, "Imprimir máximo"},
        {5319, "Escala espessura"},
        {5320, "Local impressão"},
        {5321, "Imprimir no centro"},
        {5322, "Número de cópias :"},
        {5323, "Imprimir tudo em preto"},
        {5324, "Visualizar..."},
        {5325, "Marca..."},
        {5351, "Imprimir Marca d'Água"},
        {5701, "Dica do Dia"},
        {5702, "Mostrar dicas ao iniciar"},
        {5703, "Próxima dica"},
        {6232, "Marcar Ponto <"},
        {27155, "Visualizar Impressão"},
        {27475, "<<< DESENHO >>>"},
    };
    return textos;
}

// The engine's own texts are English, named after the group of its interface they belong to.
struct GrupoIngles {
    std::int32_t Ultimo;
    const char* Nome;
};

constexpr GrupoIngles kGrupos[] = {
    {153, "General message"},     {304, "Select objects"},       {503, "Command"},
    {1023, "Cannot delete"},      {3007, "Button"},              {3155, "File"},
    {3281, "Drafting aids"},      {3392, "Options"},             {3406, "Calibration"},
    {3532, "Colour"},             {3712, "Polyline vertex"},     {3809, "Raster export"},
    {4204, "Font"},               {4308, "Hatch"},               {4463, "Image"},
    {4514, "Text entry"},         {4613, "Insert block"},        {4951, "Layers and line types"},
    {5021, "Multiline style"},    {5151, "Page"},                {5298, "Dimension style"},
    {5362, "Print"},              {5409, "Recent file"},         {5503, "Code page"},
    {5617, "Text style"},         {5703, "Tip of the day"},      {5815, "View"},
    {5957, "External reference"}, {6021, "Drawing information"}, {6295, "Block attribute"},
    {6430, "Plug-in"},            {27214, "Paper"},              {27343, "Options page"},
    {27495, "List"},              {27633, "Format"},             {28798, "Property"},
    {29199, "Drafting"},          {29459, "Prompt"},             {29652, "Option"},
};

std::string TextoIngles(std::int32_t id) {
    for (const GrupoIngles& g : kGrupos)
        if (id <= g.Ultimo) return std::string(g.Nome) + " " + std::to_string(id);
    return std::to_string(id);
}

} // namespace

const std::vector<TextoCad>& TextosCad() {
    static const std::vector<TextoCad> tabela = [] {
        std::vector<TextoCad> t;
        const auto& portugues = TextosPortugues();
        for (const auto& [primeiro, ultimo] : kFaixas)
            for (std::int32_t id = primeiro; id <= ultimo; ++id) {
                const auto it = portugues.find(id);
                t.push_back({id, it != portugues.end() ? std::string(it->second) : TextoIngles(id)});
            }
        return t;
    }();
    return tabela;
}

void DefinirTextosCad() {
    for (const TextoCad& linha : TextosCad()) CadSetString(linha.Id, linha.Texto);
}

} // namespace vendrix
