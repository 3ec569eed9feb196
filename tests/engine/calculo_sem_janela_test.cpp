// The calculation run without a window: each structure type on a fixture database, the choice of
// the calculation, the deflection answer and the tie rod's verdict in the summary and the exit code,
// the arguments it refuses, and the mark it leaves on the database.
#include "support/sem_janela.h"

namespace vendrix {
namespace {

TEST_F(SemJanela, CalculatesEachStructureTypeOfTheFixtureDatabase) {
    for (const auto& [chave, codigo] : cat.Calculos) {
        SCOPED_TRACE(chave);
        const auto r = Executa(Argumentos(chave.c_str()));
        EXPECT_EQ(r.codigo, SaidaSemErro) << r.saida << r.erros;
        EXPECT_TRUE(r.erros.empty());
        EXPECT_TRUE(Contem(r.saida, "Cálculo " + std::to_string(codigo) + ": Cliente de Teste - ")) << r.saida;
        EXPECT_TRUE(Contem(r.saida, "Resultado: cálculo concluído sem erros")) << r.saida;
        EXPECT_TRUE(Contem(r.saida, "Verificação da deformação: aprovada")) << r.saida;
        EXPECT_TRUE(Contem(r.saida, "Flecha máxima da viga: ")) << r.saida;
        EXPECT_TRUE(Contem(r.saida, "Arquivos gravados: gal_mom.dad, gal_cor.dad")) << r.saida;
        if (chave[0] == '0') {
            EXPECT_TRUE(Contem(r.saida, "Força no tirante: ")) << r.saida;
            EXPECT_TRUE(Contem(r.saida, "(mínimo 2,00)")) << r.saida;
            EXPECT_TRUE(Contem(r.saida, "Verificação do tirante: aprovada")) << r.saida;
        } else {
            EXPECT_TRUE(Contem(r.saida, "Verificação do tirante: não se aplica")) << r.saida;
        }
        EXPECT_EQ(LeArquivo<RegistroResumo>(f.Arquivo("gal_resumo.dad")).size(), 39u);
        EXPECT_TRUE(Contem(r.saida, "gal_calculo.dad, gal_armadura.dad\n")) << r.saida; // design and bar layout ran
    }
    EXPECT_TRUE(Contem(Executa(Argumentos("3")).saida, "Estrutura: Abrigo Lateral"));
    EXPECT_TRUE(Contem(Executa(Argumentos("0R")).saida, "Estrutura: Galpão com tirante, cumeeira rotulada"));
}

// The tie rod's state in the summary, the result line and the exit code. The run's gravity tie
// force is replaced after the analysis, before the check, by a share of the tie rod's resistance
// (GamaF 2): pulled with a safety factor of 3, of 1.5, of just under and just over 2, not pulled,
// pushed.
TEST_F(SemJanela, TheTieRodStateDecidesTheSummaryAndTheExitCode) {
    struct Caso {
        const char* nome;
        double fracao; // of the resistance
        const char* estado; // after "Força no tirante: F kgf; "
        const char* verificacao, *resultado;
        int codigo;
    };
    const Caso casos[] = {
        {"pulled enough", 1 / 3.0, "coeficiente de segurança: 3,00 (mínimo 2,00)", "aprovada",
         "cálculo concluído sem erros", SaidaSemErro},
        {"pulled too little", 1 / 1.5, "coeficiente de segurança: 1,50 (mínimo 2,00)", "reprovada",
         "erro 2 (tirante insuficiente)", SaidaErroCalculo},
        // Where "0.00" writes the coefficient as its minimum, both show the decimals that tell them apart.
        {"just under the minimum", 1 / 1.9989, "coeficiente de segurança: 1,999 (mínimo 2,000)", "reprovada",
         "erro 2 (tirante insuficiente)", SaidaErroCalculo},
        {"just over the minimum", 1 / 2.004, "coeficiente de segurança: 2,004 (mínimo 2,000)", "aprovada",
         "cálculo concluído sem erros", SaidaSemErro},
        {"no force", 0, "o tirante não é solicitado", "aprovada", "cálculo concluído sem erros", SaidaSemErro},
        {"pushed", -1 / 3.0, "o tirante está comprimido", "reprovada", "erro 2 (tirante comprimido)",
         SaidaErroCalculo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        double forca = std::numeric_limits<double>::quiet_NaN();
        EtapasProjeto etapas = EtapasDoProjeto();
        etapas.Detalhar = [&, detalha = etapas.Detalhar](Programa& ctx) {
            forca = ctx.Calculo.ResistenciaTirante * c.fracao;
            GravaArquivo(ctx.PastaDados() + ArquivoTirante,
                         std::vector<RegistroTirante>{{ctx.CalculoAtual.CodigoCalculo, forca, 0}});
            return detalha(ctx);
        };
        const auto r = Executa(Argumentos("0"), "/nao/existe", etapas);
        const std::string& texto = r.saida;
        EXPECT_EQ(r.codigo, c.codigo) << texto << r.erros;
        EXPECT_TRUE(r.erros.empty()) << r.erros;
        EXPECT_TRUE(Contem(texto, "Força no tirante: " + Formata(forca, "0.0") + " kgf; " + c.estado + "\n")) << texto;
        EXPECT_TRUE(Contem(texto, std::string("Verificação do tirante: ") + c.verificacao + "\n")) << texto;
        EXPECT_TRUE(Contem(texto, std::string("Resultado: ") + c.resultado + "\n")) << texto;
    }
}

// A flat roof leaves the tie rod without force: the calculation ends without error.
TEST_F(SemJanela, AFlatRoofEndsWithoutErrorAndSaysTheTieRodIsNotPulled) {
    Altera("UPDATE Calculos SET Inclinacao = 0 WHERE CodigoCalculo = " + std::to_string(cat.Calculos.at("0")));
    Altera("UPDATE Elementos SET M07 = 0 WHERE CodigoPeca = " + std::to_string(cat.Formas.at("V001")));
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaSemErro) << r.saida << r.erros;
    EXPECT_TRUE(Contem(r.saida, "Força no tirante: 0,0 kgf; o tirante não é solicitado\n")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Verificação do tirante: aprovada\n")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Resultado: cálculo concluído sem erros\n")) << r.saida;
    EXPECT_EQ(LeRegistro<RegistroTirante>(f.Arquivo(ArquivoTirante), 1)->ForcaCargas, 0);
}

TEST_F(SemJanela, ChoosesTheLastCalculationOfPadraoElseTheFirstByNameAndWork) {
    Altera("UPDATE Padrao SET UltimoCalculo = " + std::to_string(cat.Calculos.at("1R")));
    auto r = Executa({}, pasta); // the default program folder
    EXPECT_EQ(r.codigo, SaidaSemErro) << r.erros;
    EXPECT_TRUE(Contem(r.saida, "Galpão sem tirante rotulado")) << r.saida;

    Altera("UPDATE Padrao SET UltimoCalculo = 9999");
    r = Executa({"--pasta", pasta});
    // Same client everywhere: "Abrigo Lateral" is the first work.
    EXPECT_TRUE(Contem(r.saida, "Cálculo " + std::to_string(cat.Calculos.at("3")) + ":")) << r.saida;
}

TEST_F(SemJanela, ARunOpensOnlyTheRowsItReads) {
    // An unfinished form-work of another user's edit is none of the run's business: it stays.
    Altera("INSERT INTO Elementos (NomePeca, TipoPeca) VALUES (NULL, 1)");
    Programa ctx;
    ctx.BancoDados = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
    const auto codigo = cat.Calculos.at("1");
    AbreTabelasDoCalculo(ctx, codigo);
    auto& b = *ctx.BancoDados;
    EXPECT_EQ(ctx.TabCalculos->RecordCount(), 1);
    EXPECT_EQ(ctx.TabCalculos->Long("CodigoCalculo"), codigo);
    const long long pilar = ctx.TabCalculos->Long("CodigoPilar"), viga = ctx.TabCalculos->Long("CodigoViga");
    const auto formas = db::Criteria::Equal("CodigoPeca", pilar) || db::Criteria::Equal("CodigoPeca", viga);
    EXPECT_EQ(ctx.TabElementos->RecordCount(), 2);
    EXPECT_EQ(ctx.TabSecoes->RecordCount(), b.Count("Secoes", formas));
    EXPECT_LT(ctx.TabSecoes->RecordCount(), b.Count("Secoes"));
    EXPECT_FALSE(ctx.TabSegmentos);
    EXPECT_EQ(ctx.TabFerragem->RecordCount(), 13);
    EXPECT_EQ(ctx.TabPadrao->RecordCount(), 1);
    EXPECT_EQ(b.OpenRecordsetCount(), 5u);
    EXPECT_EQ(b.Count("Elementos", db::Criteria::IsNull("NomePeca")), 1);
    FechaBancoDados(ctx);

    EXPECT_EQ(Executa(Argumentos("1")).codigo, SaidaSemErro);
    auto banco = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
    EXPECT_EQ(banco->Count("Elementos", db::Criteria::IsNull("NomePeca")), 1);
}

// A run that wrote its results, or one that stopped at an unknown code, leaves the file marked as
// closed in good order: the next run checks its frame only.
TEST_F(SemJanela, ARunLeavesTheDatabaseMarkedAsClosedInGoodOrder) {
    auto limpo = [&] { return db::Database::Open(f.Arquivo("Dezavaza.mdb"))->OpenedClean(); };
    Altera("UPDATE Padrao SET UltimoCalculo = 1234");
    ASSERT_FALSE(limpo());
    EXPECT_EQ(Executa(Argumentos("1")).codigo, SaidaSemErro);
    EXPECT_TRUE(limpo());
    Altera("UPDATE Padrao SET UltimoCalculo = 4321");
    ASSERT_FALSE(limpo());
    EXPECT_EQ(Executa({"--pasta", pasta, "--codigo", "999999"}).codigo, SaidaUsoInvalido);
    EXPECT_TRUE(limpo());
}

TEST_F(SemJanela, ExcessiveDeflectionIsRefusedUnlessAccepted) {
    // The strictest limit and the softest concrete the screen takes.
    Altera("UPDATE Calculos SET Flecha = 500, OpcaoFck = 0, ModuloEc = 10000 WHERE CodigoCalculo = " +
           std::to_string(cat.Calculos.at("1R")));
    auto r = Executa(Argumentos("1R"));
    EXPECT_EQ(r.codigo, SaidaErroCalculo);
    EXPECT_TRUE(Contem(r.saida, "[Deformação Excessiva] A deformação permissível é de 3,2 cm.\n  A deformação que "
                                "ocorreu na viga foi de ")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "  Resposta: Não\n")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Verificação da deformação: reprovada")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Resultado: erro 3 (deformação excessiva não aceita)")) << r.saida;

    r = Executa(Argumentos("1R", {"--aceita-deformacao"}));
    EXPECT_EQ(r.codigo, SaidaSemErro);
    EXPECT_TRUE(Contem(r.saida, "  Resposta: Sim\n")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Verificação da deformação: excedida, aceita")) << r.saida;
}

// A deflection just past the allowed one (L/427 of 16 m), where "0.00" writes both as 3,75: the
// summary shows the decimals that tell them apart, as the deflection rule writes them.
TEST_F(SemJanela, TheSummaryWritesADeflectionJustOverTheLimitApartFromIt) {
    Altera("UPDATE Calculos SET Flecha = 427 WHERE CodigoCalculo = " + std::to_string(cat.Calculos.at("1R")));
    EtapasProjeto etapas = EtapasDoProjeto();
    etapas.Detalhar = [detalha = etapas.Detalhar](Programa& ctx) {
        // The run's own deflections, their largest moved just past the limit before the check.
        const std::string arquivo = ctx.PastaDados() + ArquivoDeformacoes;
        auto deformacoes = LeArquivo<RegistroEstacao>(arquivo);
        for (auto& r : deformacoes) r.ValorViga = std::min(r.ValorViga, 1.0);
        deformacoes.at(19).ValorViga = 1600.0 / 427 + 0.0003;
        GravaArquivo(arquivo, deformacoes);
        return detalha(ctx);
    };
    const auto r = Executa(Argumentos("1R", {"--aceita-deformacao"}), "/nao/existe", etapas);
    EXPECT_EQ(r.codigo, SaidaSemErro) << r.saida << r.erros;
    EXPECT_TRUE(Contem(r.saida, "Flecha máxima da viga: 3,7474 cm; admissível: 3,7471 cm\n")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Verificação da deformação: excedida, aceita\n")) << r.saida;
}

TEST_F(SemJanela, AnInsufficientTieRodEndsWithItsErrorCode) {
    Altera("UPDATE Calculos SET TiranteBitola = 5 WHERE CodigoCalculo = " + std::to_string(cat.Calculos.at("0")));
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaErroCalculo);
    EXPECT_TRUE(Contem(r.saida, "Verificação do tirante: reprovada")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Verificação da deformação: não verificada")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Resultado: erro 2 (tirante insuficiente)")) << r.saida;
}

TEST_F(SemJanela, ARunTimeFailureIsOneLineOnTheErrorStream) {
    // A wind coefficient has no bound on the screen: a huge one overflows the loads while the run computes.
    Altera("UPDATE Calculos SET CoefTa = 1e308 WHERE CodigoCalculo = " + std::to_string(cat.Calculos.at("2")));
    const auto r = Executa(Argumentos("2"));
    EXPECT_EQ(r.codigo, SaidaErroCalculo);
    EXPECT_EQ(r.erros.rfind("vendrix-calc: Cálculo interrompido: ", 0), 0u) << r.erros;
    EXPECT_EQ(r.erros.find('\n'), r.erros.size() - 1) << r.erros;
    EXPECT_NE(r.erros.find(" (erro 6)\n"), std::string::npos) << r.erros;
    EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
}

TEST_F(SemJanela, BadArgumentsMissingDatabaseOrUnknownCodeChangeNothing) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const auto antes = teste::ConteudoArquivo(banco);
    const auto vazia = (f.pasta / "vazia").string();
    const std::vector<std::vector<std::string>> casos = {
        {"--foo"},
        {"--codigo"},
        {"--codigo", "abc", "--pasta", pasta},
        {"--codigo", "12x", "--pasta", pasta},
        {"--pasta", pasta, "--pasta", pasta},
        {"--pasta", vazia},
        {"--pasta", pasta, "--codigo", "4242"},
        {"--pasta", f.Arquivo("Dezavaza.mdb")},
    };
    for (const auto& args : casos) {
        std::string linha;
        for (const auto& a : args) linha += a + " ";
        SCOPED_TRACE(linha);
        const auto r = Executa(args);
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_TRUE(r.saida.empty()) << r.saida;
        ASSERT_FALSE(r.erros.empty());
        EXPECT_EQ(r.erros.rfind("vendrix-calc: ", 0), 0u);
        EXPECT_EQ(std::count(r.erros.begin(), r.erros.end(), '\n'), 1) << r.erros;
    }
    EXPECT_EQ(teste::ConteudoArquivo(banco), antes);
    EXPECT_FALSE(fs::exists(vazia));
    for (const auto& e : fs::directory_iterator(f.ctx.PastaDados()))
        EXPECT_NE(e.path().extension(), ".dad") << e.path();
    EXPECT_TRUE(Contem(Executa({"--pasta", pasta, "--codigo", "4242"}).erros, "cálculo 4242 não encontrado"));
    EXPECT_TRUE(Contem(Executa({"--pasta", vazia}).erros, "banco de dados não encontrado: " + vazia + "/Dados/Dezavaza.mdb"));
}

// A lock file that is a link is no disk fault: the run is refused before anything is done, with a
// message that names it, and nothing is made where the link leads.
TEST_F(SemJanela, ALockFileThatIsALinkRefusesTheRun) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const auto antes = teste::ConteudoArquivo(banco);
    const auto fora = f.pasta / "fora";
    fs::create_directories(fora);
    const auto trava = fs::weakly_canonical(f.ctx.PastaDados()) / ArquivoTrava;
    fs::remove(trava);
    fs::create_symlink(fora / "trava", trava);
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaUsoInvalido);
    EXPECT_EQ(r.erros, "vendrix-calc: " + ErroTravaImpropria(trava.string()).Descricao + "\n");
    EXPECT_TRUE(fs::is_empty(fora));
    EXPECT_TRUE(teste::ConteudoArquivo(banco) == antes);
    fs::remove(trava);
}

// The program itself, as a separate process, when it has been built beside the tests.
TEST_F(SemJanela, TheProgramRunsAsAProcess) {
    const auto programa = fs::read_symlink("/proc/self/exe").parent_path() / "vendrix-calc";
    if (!fs::exists(programa)) GTEST_SKIP() << "vendrix-calc not built";
    const std::string comando = teste::Aspas(programa.string()) + " --pasta " + teste::Aspas(pasta) + " --codigo " +
                                std::to_string(cat.Calculos.at("0"));
    std::string saida;
    EXPECT_EQ(teste::ExecutaComando(comando, saida), 0) << saida;
    EXPECT_TRUE(Contem(saida, "Resultado: cálculo concluído sem erros")) << saida;

    EXPECT_EQ(teste::ExecutaComando(teste::Aspas(programa.string()) + " --sem-sentido", saida), 2) << saida;
}

} // namespace
} // namespace vendrix
